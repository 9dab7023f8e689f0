// What follows the send, resolve and cancellation of NF-es with outside parties of the sales
// side: the card pre-authorisation and capture of orders collected through the card checkout,
// the Supplier Pay steps of the database package, and the carrier e-mail of authorised loading
// lists queued in ZORVA.NOTIFICACAO; with the small routines other pages use (date and number
// formatting, the model of a point-of-sale coupon, the observations check).
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/services/ServicosIntegracao.h"

#include "cte/ServicoTela.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

namespace {

const char* const kSqlVendasCartao =
    "SELECT DISTINCT n.id_nota_fiscal, n.especie || ' ' || n.numero_documento documento,\n"
    "       ns.numero_pedido sequencial_pedido, ec.tipo_integracao_api, n.valor_total\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL n ON n.id_nota_fiscal = ns.id_nota_fiscal\n"
    "  JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
    "  JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = p.especie_cobranca\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.codigo_cliente = ns.codigo_cliente\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
    "   AND n.situacao = 'A' AND ec.tipo = 'CT' AND ec.tipo_integracao_api = '1'";

const char* const kSqlHistoricoTransacaoCartao =
    "SELECT h.vigencia_autorizacao, h.valor, h.status,\n"
    "       DECODE(h.status, 1, 'Pendente', 2, 'Pago', 3, 'Negado', 4, 'Expirado', 5, 'Cancelado',\n"
    "              6, 'Não Finalizado', 7, 'Autorizado', 'Chargeback') descricao_status\n"
    "  FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO h\n"
    " WHERE h.operacao = 'F' AND h.numero_pedido = :sequencial_pedido\n"
    " ORDER BY h.data DESC";

const char* const kSqlSupplierPayClientes =
    "SELECT DISTINCT n.id_nota_fiscal, n.especie || ' ' || n.numero_documento documento\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL n\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = n.id_nota_fiscal\n"
    "  JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.codigo_cliente = ns.codigo_cliente\n"
    "  LEFT JOIN ZORVA_FIN.TIPO_ANALISE_CREDITO t ON t.id_tipo_analise_credito = c.id_tipo_analise_credito\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
    "   AND NVL(c.forma_analise_credito, 0) = 2\n"
    "   AND (:filtrarAutorizada = 0\n"
    "        OR (NVL(n.forma_emissao, 1) <> 5 AND n.situacao = 'A')\n"
    "        OR (n.forma_emissao = 5 AND (n.situacao = 'A' OR (NVL(t.supplier_envio_nfe_fsda, 0) = 1 AND n.situacao = 'P'))))";

const char* const kSqlSupplierNotaCancelamento =
    "SELECT n.id_nota_fiscal\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL n\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = n.id_nota_fiscal\n"
    "  JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.codigo_cliente = ns.codigo_cliente\n"
    " WHERE n.id_nota_fiscal = :id_nota_fiscal AND p.supplier_codigo_transacao IS NOT NULL\n"
    "   AND n.data_cancelamento IS NOT NULL AND n.supplier_pay_data_cancelada IS NULL\n"
    "   AND NVL(c.forma_analise_credito, 0) = 2";

// Every outgoing note of the loading lists that hold an authorised NF-e of key 15, when the
// list's carrier asks for e-mails.
const char* const kSqlTransportadora =
    "SELECT r.sequencial_romaneio, t.sequencial_transportadora, t.id_auto_texto, ns.numero_pedido sequencial_pedido,\n"
    "       ns.nota_saida, n.data_emissao, n.chave_acesso, ns.peso_bruto, ns.valor_total, r.placa_veiculo,\n"
    "       t.razao_social, n.id_nota_fiscal, n.codigo_empresa\n"
    "  FROM ZORVA_VEN.ROMANEIO r\n"
    "  JOIN ZORVA_VEN.TRANSPORTADORA t ON t.sequencial_transportadora = r.sequencial_transportadora\n"
    "  JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = t.id_entidade\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_romaneio = r.sequencial_romaneio\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL n ON n.id_nota_fiscal = ns.id_nota_fiscal\n"
    " WHERE NVL(t.enviar_email_transportadora, 0) = 1\n"
    "   AND r.sequencial_romaneio IN (SELECT x.sequencial_romaneio FROM ZORVA_MAT.NOTA_SAIDA x\n"
    "                                  WHERE x.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 15))\n"
    " ORDER BY r.sequencial_romaneio DESC, ns.nota_saida";

const char* const kSqlAutoTexto =
    "SELECT assunto, mensagem, id_processo_notificacao FROM ZORVA.AUTO_TEXTO WHERE id_auto_texto = :ID_AUTO_TEXTO";

const char* const kSqlDadosEmailTransp =
    "SELECT DISTINCT ee.email destino, e.mail_faturamento_saida remetente, e.razao_social\n"
    "  FROM ZORVA_VEN.TRANSPORTADORA t\n"
    "  JOIN ZORVA_VEN.ENTIDADE_EMAIL ee ON ee.id_entidade = t.id_entidade\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = :codigo_empresa\n"
    " WHERE t.sequencial_transportadora = :sequencial_transportadora";

const char* const kSqlInserirNotificacao =
    "BEGIN\n"
    "INSERT INTO ZORVA.NOTIFICACAO (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo,\n"
    "       remetente, destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)\n"
    "VALUES (:id_notificacao, :id_processo_notificacao, TRUNC(:data_criacao), TRIM(USER), :tipo, :remetente,\n"
    "        :destinatario, :assunto, :mensagem, 0, :tabela, :chave, :codigo_empresa);\n"
    "COMMIT;\n"
    "END;";

db::Dataset& consulta(TF_eDoc& tela, const char* nome, const char* sql)
{
    if (auto* q = tela.findChild<db::Dataset*>(QString::fromLatin1(nome)))
        return *q;
    return *CriaConsultaTela(&tela, QString::fromLatin1(nome), QString::fromUtf8(sql));
}

void reabrir(db::Dataset& q, const std::vector<std::pair<QString, QVariant>>& parametros = {})
{
    q.Close();
    for (const auto& [nome, valor] : parametros)
        q.ParamByName(nome).SetValue(valor);
    q.Open();
}

QString erroUsuario(const std::exception& e)
{
    return MensagemErroPacote(QString::fromUtf8(e.what()));
}

} // namespace

// ---- Card payments ----

namespace {

// Each authorised NF-e of key 1 collected through the card checkout, on its own: a failure sets
// that NF-e back to processing, is logged in red and the next one follows.
void porVendaCartao(TF_eDoc& tela, const std::function<void(db::Dataset& venda, ServicoCieloCheckout&)>& passo)
{
    db::Dataset& vendas = consulta(tela, "Q_VendasCartao", kSqlVendasCartao);
    reabrir(vendas);
    if (vendas.IsEmpty())
        return;
    const auto checkout = ServicoTela<ServicoCieloCheckout>::Cria(&tela);
    for (vendas.First(); !vendas.Eof(); vendas.Next()) {
        const double idNota = vendas.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        try {
            passo(vendas, *checkout);
        } catch (const ui::Abort&) {
            throw;
        } catch (const std::exception& e) {
            try {
                tela.setarSituacaoNFeProcessamento(idNota);
            } catch (const std::exception&) {
            }
            tela.exibirLog(erroUsuario(e), ui::clRed);
        }
    }
}

} // namespace

void TF_eDoc::verificarPagamentosCartao()
{
    db::Dataset& historico = consulta(*this, "Q_HistoricoTransacaoCartao", kSqlHistoricoTransacaoCartao);
    porVendaCartao(*this, [&](db::Dataset& venda, ServicoCieloCheckout& checkout) {
        const double idNota = venda.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        const QString pedido = venda.FieldByName(QStringLiteral("sequencial_pedido")).AsString();
        exibirLog(QStringLiteral("Integração Vendas Cartão - Consultando Pagamento ...")
                  + venda.FieldByName(QStringLiteral("documento")).AsString());
        QString json, resultado;
        checkout.ConsultarPagamentoCheckoutOrderNumber(pedido, json, resultado);
        if (resultado != QLatin1String("OK"))
            throw std::runtime_error(resultado.toStdString());
        reabrir(historico, {{QStringLiteral("sequencial_pedido"), venda.FieldByName(QStringLiteral("sequencial_pedido")).Value()}});
        historico.First();
        const db::Field& vigencia = historico.FieldByName(QStringLiteral("vigencia_autorizacao"));
        const int status = int(historico.FieldByName(QStringLiteral("status")).AsInteger());
        const double total = venda.FieldByName(QStringLiteral("valor_total")).AsFloat();
        const double valor = historico.FieldByName(QStringLiteral("valor")).AsFloat();
        const QString preAutorizacao = QStringLiteral("A Pré Autorização do Cartão de Crédito do Pedido ") + pedido;
        // No pre-authorisation on record reads as one that expired.
        if (historico.IsEmpty() || vigencia.IsNull() || DataHoraServidor() > vigencia.AsDateTime()) {
            setarSituacaoNFeProcessamento(idNota);
            exibirLog(preAutorizacao + QStringLiteral(" expirou!"), ui::clRed);
        } else if (status != 2 && status != 7) {
            setarSituacaoNFeProcessamento(idNota);
            exibirLog(preAutorizacao + QStringLiteral(" está com status (")
                          + historico.FieldByName(QStringLiteral("descricao_status")).AsString() + QLatin1Char(')'),
                      ui::clRed);
        } else if (total > valor) {
            setarSituacaoNFeProcessamento(idNota);
            exibirLog(QStringLiteral("O Valor da Nota Fiscal (") + text::FormatFloat(QStringLiteral("#,##0.00"), total)
                          + QStringLiteral(") ultrapassa o valor Pré Autorizado no Cartão de Crédito (")
                          + text::FormatFloat(QStringLiteral("#,##0.00"), valor) + QLatin1Char(')'),
                      ui::clRed);
        }
    });
}

void TF_eDoc::capturarTransacoesCartao()
{
    porVendaCartao(*this, [&](db::Dataset& venda, ServicoCieloCheckout& checkout) {
        exibirLog(QStringLiteral("Integração Vendas Cartão - Atualizando valor da transação ...")
                  + venda.FieldByName(QStringLiteral("documento")).AsString());
        QString json, resultado;
        checkout.CapturarTransacao(venda.FieldByName(QStringLiteral("sequencial_pedido")).AsString(), json, resultado);
        if (resultado != QLatin1String("OK"))
            throw std::runtime_error(resultado.toStdString());
        exibirLog(QStringLiteral("Integração Vendas Cartão - Transação OK"), ui::clGreen);
    });
}

// ---- Supplier Pay ----

namespace {

// One Supplier Pay step over the NF-es of key 1 that the filter takes: its first line, its block
// and its success line per NF-e; falha says what a failure of one NF-e does.
void passoSupplierPay(TF_eDoc& tela, int filtro, const QString& primeiraLinha, const char* bloco,
                      const std::function<void(TF_eDoc&)>& sucesso,
                      const std::function<void(TF_eDoc&, double, const std::exception&)>& falha)
{
    db::Dataset& clientes = consulta(tela, "Q_SupplierPayClientes", kSqlSupplierPayClientes);
    reabrir(clientes, {{QStringLiteral("filtrarAutorizada"), filtro}});
    for (clientes.First(); !clientes.Eof(); clientes.Next()) {
        const double idNota = clientes.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        tela.exibirLog(primeiraLinha + clientes.FieldByName(QStringLiteral("documento")).AsString());
        try {
            db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_ven.pkg_supplier_pay.%1(:p_id_nota_fiscal); END;")
                                            .arg(QLatin1String(bloco)),
                           {{QStringLiteral("p_id_nota_fiscal"), qint64(idNota)}});
            sucesso(tela);
        } catch (const ui::Abort&) {
            throw;
        } catch (const std::exception& e) {
            falha(tela, idNota, e);
        }
    }
}

} // namespace

void TF_eDoc::validarPreAutorizacoesSupplierPay()
{
    passoSupplierPay(
        *this, 0, QStringLiteral("Supplier Pay - Validando Pré-Autorizações..."), "revalidarpreautorizacao",
        [](TF_eDoc& t) {
            t.exibirLog(QString(), ui::clGreen);
            t.exibirLog(QStringLiteral("Supplier Pay - Pré-Autorizações - Ok"), ui::clGreen);
        },
        [](TF_eDoc&, double, const std::exception& e) { throw std::runtime_error(erroUsuario(e).toStdString()); });
}

void TF_eDoc::enviarFaturamentoSupplierPay()
{
    passoSupplierPay(
        *this, 1, QStringLiteral("Supplier Pay - Enviando Faturamento ..."), "enviarfaturamento",
        [](TF_eDoc& t) { t.exibirLog(QStringLiteral("Supplier Pay - Faturamento OK"), ui::clGreen); },
        [](TF_eDoc& t, double idNota, const std::exception& e) {
            t.setarSituacaoNFeProcessamento(idNota);
            t.exibirLog(erroUsuario(e), ui::clRed);
        });
}

void TF_eDoc::solicitarBoletosSupplierPay()
{
    passoSupplierPay(
        *this, 1, QStringLiteral("Supplier Pay - Solicitando Boletos ..."), "solicitarboletos",
        [](TF_eDoc& t) { t.exibirLog(QStringLiteral("Supplier Pay - Boletos Ok"), ui::clGreen); },
        [](TF_eDoc& t, double, const std::exception& e) { t.exibirLog(erroUsuario(e), ui::clRed); });
}

void TF_eDoc::cancelarFaturamentoSupplierPay(double idNota, const QString&)
{
    db::Dataset& nota = consulta(*this, "Q_SupplierNotaCancelamento", kSqlSupplierNotaCancelamento);
    reabrir(nota, {{QStringLiteral("id_nota_fiscal"), qint64(idNota)}});
    if (nota.IsEmpty())
        return;
    exibirLog(QStringLiteral("Supplier Pay - Solicitando Cancelamento ..."));
    try {
        db::TransactionGuard transacao(BaseDados());
        db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_ven.pkg_supplier_pay.cancelarfaturamento(:p_id_nota_fiscal); END;"),
                       {{QStringLiteral("p_id_nota_fiscal"), qint64(idNota)}});
        transacao.commit();
    } catch (const std::exception& e) {
        setarSituacaoNFeProcessamento(idNota);
        throw std::runtime_error(erroUsuario(e).toStdString());
    }
    exibirLog(QStringLiteral("Supplier Pay - Cancelamento Ok"), ui::clGreen);
}

// ---- Carrier e-mail ----

void TF_eDoc::EnviarEmailTransportadora(db::Dataset& selecao)
{
    LimpaClausulaIn(15);
    // The notification names one NF-e, the selection's last: the key column holds one id, never a
    // list that would outgrow it.
    QVariant idNotaSelecao;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        idNotaSelecao = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value();
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("A"))
            GravaClausulaIn(15, selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
    }
    db::Dataset& notas = consulta(*this, "Q_Transportadora", kSqlTransportadora);
    reabrir(notas);
    if (notas.IsEmpty())
        return;
    exibirLog(QStringLiteral("Enviando e-mail para Transportadora ..."));
    db::Dataset& modelo = consulta(*this, "qryAutoTexto", kSqlAutoTexto);
    db::Dataset& enderecos = consulta(*this, "Q_DadosEmailTransp", kSqlDadosEmailTransp);

    notas.First();
    while (!notas.Eof()) {
        // One e-mail: at most ten notes of one loading list, from the list's first row.
        const QVariant romaneio = notas.FieldByName(QStringLiteral("sequencial_romaneio")).Value();
        const QString transportadora = notas.FieldByName(QStringLiteral("sequencial_transportadora")).AsString();
        const QVariant empresa = notas.FieldByName(QStringLiteral("codigo_empresa")).Value();
        reabrir(modelo, {{QStringLiteral("ID_AUTO_TEXTO"), notas.FieldByName(QStringLiteral("id_auto_texto")).Value()}});
        reabrir(enderecos, {{QStringLiteral("sequencial_transportadora"), notas.FieldByName(QStringLiteral("sequencial_transportadora")).Value()},
                            {QStringLiteral("codigo_empresa"), empresa}});
        QString assunto = modelo.IsEmpty() ? QString() : modelo.FieldByName(QStringLiteral("assunto")).AsString();
        QString mensagem = modelo.IsEmpty() ? QString() : modelo.FieldByName(QStringLiteral("mensagem")).AsString();
        const std::pair<QString, QString> trocas[] = {
            {QStringLiteral("<placa_veiculo>"), notas.FieldByName(QStringLiteral("placa_veiculo")).AsString()},
            {QStringLiteral("<sequencial_romaneio>"), notas.FieldByName(QStringLiteral("sequencial_romaneio")).AsString()},
            {QStringLiteral("<razao_social_empresa>"),
             enderecos.IsEmpty() ? QString() : enderecos.FieldByName(QStringLiteral("razao_social")).AsString()},
            {QStringLiteral("<razao_social_transportadora>"), notas.FieldByName(QStringLiteral("razao_social")).AsString()}};
        for (const auto& [de, para] : trocas) {
            assunto.replace(de, para, Qt::CaseInsensitive);
            mensagem.replace(de, para, Qt::CaseInsensitive);
        }
        QString lista;
        int linhas = 0;
        while (!notas.Eof() && linhas < 10 && notas.FieldByName(QStringLiteral("sequencial_romaneio")).Value() == romaneio) {
            const QString crlf = QStringLiteral("\r\n");
            lista += QStringLiteral("     Pedido: ") + notas.FieldByName(QStringLiteral("sequencial_pedido")).AsString() + crlf
                     + QStringLiteral("     Nota: ") + notas.FieldByName(QStringLiteral("nota_saida")).AsString() + crlf
                     + QStringLiteral("     Data: ")
                     + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), notas.FieldByName(QStringLiteral("data_emissao")).AsDateTime())
                     + crlf + QStringLiteral("     Chave de Acesso: ") + notas.FieldByName(QStringLiteral("chave_acesso")).AsString()
                     + crlf + QStringLiteral("     Peso Bruto: ") + notas.FieldByName(QStringLiteral("peso_bruto")).AsString()
                     + QStringLiteral(" Kg ") + crlf + QStringLiteral("     Valor Total: R$ ")
                     + notas.FieldByName(QStringLiteral("valor_total")).AsString() + crlf + crlf;
            ++linhas;
            notas.Next();
        }
        if (linhas == 10 && !notas.Eof() && notas.FieldByName(QStringLiteral("sequencial_romaneio")).Value() == romaneio)
            lista += QStringLiteral("CONTINUE...");
        mensagem.replace(QStringLiteral("<lista_dados_notas>"), lista, Qt::CaseInsensitive);

        if (modelo.IsEmpty()) {
            exibirLog(QStringLiteral("Texto de E-mail da Transportadora (") + transportadora + QStringLiteral(") não configurado!"));
            continue;
        }
        if (enderecos.IsEmpty()) {
            exibirLog(QStringLiteral("Nenhum e-mail da Transportadora (") + transportadora + QStringLiteral(") configurado!"));
            continue;
        }
        bool algum = false;
        for (enderecos.First(); !enderecos.Eof(); enderecos.Next()) {
            try {
                const qint64 id = ProximoValorSequencia(QStringLiteral("ZORVA.SQ_NOTIFICACAO"));
                db::Query::runCommitting(
                    BaseDados(), QString::fromUtf8(kSqlInserirNotificacao),
                    {{QStringLiteral("id_notificacao"), id},
                     {QStringLiteral("id_processo_notificacao"), modelo.FieldByName(QStringLiteral("id_processo_notificacao")).Value()},
                     {QStringLiteral("data_criacao"), DataHoraServidor()},
                     {QStringLiteral("tipo"), QStringLiteral("E")},
                     {QStringLiteral("remetente"), enderecos.FieldByName(QStringLiteral("remetente")).Value()},
                     {QStringLiteral("destinatario"), enderecos.FieldByName(QStringLiteral("destino")).Value()},
                     {QStringLiteral("assunto"), assunto},
                     {QStringLiteral("mensagem"), mensagem},
                     {QStringLiteral("tabela"), QStringLiteral("ZORVA_NFE.NOTA_FISCAL")},
                     {QStringLiteral("chave"), idNotaSelecao},
                     {QStringLiteral("codigo_empresa"), empresa}});
                algum = true;
            } catch (const ui::Abort&) {
                throw;
            } catch (const std::exception&) {
                exibirLog(QStringLiteral("Erro ao enviar email. Verifique os dados do Remetente e/ou Destinatário"));
            }
        }
        if (algum)
            exibirLog(QStringLiteral("E-mail do Romaneio (") + romaneio.toString() + QStringLiteral(") enviado para Transportadora (")
                      + transportadora + QStringLiteral(")."));
    }
    exibirLog(QStringLiteral("Envio de email para Transportadora finalizado."));
}

// ---- Small routines of other pages ----

QString TF_eDoc::formatarDataCampo(const QString& valor, const QString& mascara)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT TO_CHAR(TO_DATE(:VALOR,'DD/MM/YYYY HH24:MI:SS'),:MASCARA) FROM DUAL"),
                             {{QStringLiteral("VALOR"), valor}, {QStringLiteral("MASCARA"), QString(mascara).replace(QLatin1Char(','), QLatin1Char('.'))}})
        .toString();
}

QString TF_eDoc::formatarNumeroCampo(const QString& mascara, const QVariant& valor)
{
    QString m = QString(mascara).replace(QLatin1Char(','), QLatin1Char('.')).remove(QStringLiteral("FM"));
    QString r = db::Query::scalar(BaseDados(),
                                  QStringLiteral("SELECT TRIM(LPAD(TO_CHAR(:VALOR,'FM'||:MASCARA),LENGTH(TO_CHAR(:MASCARA)))) FROM DUAL"),
                                  {{QStringLiteral("VALOR"), valor}, {QStringLiteral("MASCARA"), m}})
                    .toString();
    if (mascara.contains(QLatin1Char(',')))
        r.replace(QLatin1Char('.'), QLatin1Char(','));
    return r;
}

QString TF_eDoc::buscarModeloDocumentoCupom(double idCupom)
{
    return db::Query::scalar(conexaoPDV(),
                             QStringLiteral("SELECT m.codigo FROM ZORVA_PDV.MODELO_DOCUMENTO_EFD m\n"
                                            "  JOIN ZORVA_PDV.CUPOM c ON c.id_modelo_documento_efd = m.id_modelo_documento_efd\n"
                                            " WHERE c.id_cupom = :id_cupom"),
                             {{QStringLiteral("id_cupom"), qint64(idCupom)}})
        .toString();
}

void TF_eDoc::verificaSelecaoObservacoes(db::Dataset& selecao)
{
    int linhas = 0, foraDigitacao = 0, canceladas = 0;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++linhas;
        const QString s = selecao.FieldByName(QStringLiteral("Situacao")).AsString();
        if (s != QLatin1String("D"))
            ++foraDigitacao;
        if (s == QLatin1String("C"))
            ++canceladas;
    }
    if (linhas == 0) {
        ui::MessageDlg(QStringLiteral("Selecione uma nota para prosseguir!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    if (foraDigitacao > 0 && canceladas == 0) {
        ui::MessageDlg(QStringLiteral("Somente é permitido alterar observações de notas fiscais em digitaçao!"), ui::mtWarning,
                       ui::mbOK);
        throw ui::Abort();
    }
}

} // namespace zorva
