// The "Documentos" button: the financial papers of authorised documents. The remittance type of
// the company's default bank account routes the boletos: "PM" and "PA" register and print them
// at the boleto-registration service, "SM" (also when the account has none) prints them locally
// with the duplicates, the return vouchers and the pending delivery stubs; on the CT-e page the
// companion documents of the CT-es. Also the "Certificados" button.
#include "edoc/ServicosDocumentos.h"
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <algorithm>

namespace zorva {

namespace {

// The titles to register: the receivable titles of the selected CT-es (key 1).
const char* const kSqlParametrosPlugBoleto =
    "SELECT t.sequencial_titulo_receber, t.valor, t.numero_titulo_banco, t.id_integracao_plugboleto,\n"
    "       t.seq_conta_corrente_default, cc.codigo_banco\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
    "  JOIN ZORVA_FIS.CTE_TITULO_RECEBER ct ON ct.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc ON cc.sequencial_conta_corrente = t.seq_conta_corrente_default\n"
    " WHERE ct.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
    " ORDER BY t.sequencial_titulo_receber";

// The outgoing notes of the invoices of key 7, newest first; a note whose charge species (the
// order's, else the note's) is of type "CA" is printed as a duplicate.
const char* const kSqlDocumentosFinanceiros =
    "SELECT nf.codigo_empresa, 0 vovuvoru,\n"
    "       CASE WHEN NVL(ep.tipo, ec.tipo) = 'CA' THEN 'S' ELSE 'N' END duplicata,\n"
    "       n.sequencial_nota sequencial_nota_saida, n.sequencial_romaneio, '' distribuir\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA n\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = n.id_nota_fiscal\n"
    "  LEFT JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = n.numero_pedido\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ep ON ep.codigo_especie = p.especie_cobranca\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = n.especie_cobranca\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 7)\n"
    " ORDER BY n.sequencial_nota DESC";

// Customer duplicate prints the setting may name.
const char* const kRotinasDuplicata[] = {"EX_EDOC_IMPRESSAO_DUPLICATA_MOLDARIVEN", "EX_EDOC_IMPRESSAO_DUPLICATA_TORVALINE",
                                         "EX_IMPRESSAO_DUPLICATA_MOLDARIVEN"};

const char* const kSqlSolicitaPlugBoleto =
    "SELECT t.sequencial_titulo_receber, t.valor, t.id_integracao_plugboleto\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
    " WHERE t.sequencial_titulo_receber IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 12)";

} // namespace

QString TF_eDoc::escolherSqlDuplicata(const QString& ramo, int vovuvoru, const QString& distribuir, int representantesTipo3) const
{
    if (ramo != QLatin1String("FRIG") && ramo != QLatin1String("SOAP"))
        return QStringLiteral("Q_Impressao_Duplicata");
    if (vovuvoru > 0 || distribuir == QLatin1String("C"))
        return QStringLiteral("Q_Duplicata_Vovuvoru");
    return representantesTipo3 > 0 ? QStringLiteral("Q_DuplicataSemTitulo") : QStringLiteral("Q_Impressao_Duplicata_MetodoC");
}

void TF_eDoc::atualizarNotasPlugBoleto()
{
    // The CT-e page's titles follow its ticked CT-es.
    if (verificaPaginaCTe())
        selecionarCTe();
}

void TF_eDoc::restaurarSQLPlugBoleto()
{
    if (!Q_ParametrosPlugBoleto) {
        Q_ParametrosPlugBoleto =
            CriaConsultaTela(this, QStringLiteral("Q_ParametrosPlugBoleto"), QString::fromUtf8(kSqlParametrosPlugBoleto));
        FSQLPlugBoleto = Q_ParametrosPlugBoleto->SQL.Text();
        Q_SolicitaPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_SolicitaPlugBoleto"), QString::fromUtf8(kSqlSolicitaPlugBoleto));
    }
    Q_ParametrosPlugBoleto->Close();
    Q_ParametrosPlugBoleto->SQL.SetText(FSQLPlugBoleto);
    Q_ParametrosPlugBoleto->Open();
}

QString TF_eDoc::buscarTipoRemessa()
{
    atualizarNotasPlugBoleto();
    restaurarSQLPlugBoleto();
    QVariant tipo;
    if (!Q_ParametrosPlugBoleto->IsEmpty()) {
        Q_ParametrosPlugBoleto->First();
        tipo = db::Query::scalar(BaseDados(),
                                 QStringLiteral("SELECT tipo_remessa FROM ZORVA_FIN.CONTA_CORRENTE WHERE sequencial_conta_corrente = :c"),
                                 {{QStringLiteral("c"), Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value()}});
    }
    const QString remessa = tipo.toString().trimmed();
    return remessa.isEmpty() ? QStringLiteral("SM") : remessa;
}

void TF_eDoc::btnDocumentosClick(QObject*)
{
    const QString remessa = buscarTipoRemessa();
    if (remessa == QLatin1String("PM") || remessa == QLatin1String("PA")) {
        enviarBoletosPlugBoleto();
        return;
    }
    if (remessa != QLatin1String("SM"))
        return;
    habilitarBotoes(false, false);
    try {
        if (verificaPaginaCTe() || verificaPaginaMDFe()) {
            LimpaClausulaIn(16);
            try {
                db::Dataset& selecao = *selecionarCTe();
                for (selecao.First(); !selecao.Eof(); selecao.Next())
                    GravaClausulaIn(16, selecao.FieldByName(QStringLiteral("id_cte")).AsFloat());
            } catch (const std::exception&) {
            }
            ServicoTela<ServicoModelosDocumento>::Cria(this)->abrirImpressaoDocumentos(this);
            // The letters the companion documents printed.
            geraNotaEntradaCartaFrete();
        } else {
            imprimirDocumentosFinanceiros();
        }
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

void TF_eDoc::imprimirDocumentosFinanceiros()
{
    LimpaClausulaIn(7);
    db::Dataset& notas = *selecionarNFe();
    for (notas.First(); !notas.Eof(); notas.Next())
        GravaClausulaIn(7, notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
    const std::unique_ptr<db::Dataset> financeiros(
        CriaConsultaTela(nullptr, QStringLiteral("Q_Documentos_Financeiros"), QString::fromUtf8(kSqlDocumentosFinanceiros)));
    financeiros->Open();
    if (financeiros->IsEmpty()) {
        LimpaClausulaIn(7);
        return;
    }
    const double empresa = financeiros->FieldByName(QStringLiteral("codigo_empresa")).AsFloat();
    sql_impressao_duplicata = escolherSqlDuplicata(RamoAtividadeEmpresa(qint64(empresa)),
                                                   financeiros->FieldByName(QStringLiteral("vovuvoru")).AsInteger(),
                                                   financeiros->FieldByName(QStringLiteral("distribuir")).AsString(), 0);
    LimpaClausulaIn(8);
    LimpaClausulaIn(9);
    bool duplicatas = false;
    bool boletos = false;
    for (financeiros->First(); !financeiros->Eof(); financeiros->Next()) {
        const bool duplicata = financeiros->FieldByName(QStringLiteral("duplicata")).AsString() == QLatin1String("S");
        GravaClausulaIn(duplicata ? 8 : 9, financeiros->FieldByName(QStringLiteral("sequencial_nota_saida")).AsFloat());
        (duplicata ? duplicatas : boletos) = true;
    }
    const auto gerador = ServicoTela<ServicoBoleto>::Cria(this);
    const auto limpar = [] {
        for (int chave : {7, 8, 9})
            LimpaClausulaIn(chave);
    };
    try {
        if (duplicatas) {
            const QString layout = ValorConfiguracao(QStringLiteral("imprime_duplicata")).toString().trimmed().toUpper();
            const bool cliente = std::any_of(std::begin(kRotinasDuplicata), std::end(kRotinasDuplicata),
                                             [&](const char* nome) { return layout == QLatin1String(nome); });
            if (layout == QLatin1String("PADRAO"))
                gerador->visualizarDuplicataPadrao(empresa);
            else if (cliente) {
                if (const RotinasImpressao::Rotina rotina = RotinasImpressao::busca(layout))
                    rotina(*this);
                else
                    ui::MessageDlg(QStringLiteral("Não foi possível executar a impressão da(s) duplicata(s)!"), ui::mtError, ui::mbOK);
            } else if (!layout.isEmpty()) {
                ui::MessageDlg(QStringLiteral("Layout de Duplicata (") + layout
                                   + QStringLiteral(") não homologado para o eDoc! Verifique os parametros de configuração do sistema."),
                               ui::mtWarning, ui::mbOK);
                throw ui::Abort();
            }
        }
        if (boletos && verificarHomologacaoBoletos())
            gerador->GerenciarGeracaoBoleto(empresa, false, opVisualizar, true, false);
    } catch (...) {
        limpar();
        throw;
    }
    limpar();
}

void TF_eDoc::enviarBoletosPlugBoleto()
{
    atualizarNotasPlugBoleto();
    restaurarSQLPlugBoleto();
    if (!Q_ParametrosPlugBoleto->IsEmpty()) {
        Q_ParametrosPlugBoleto->First();
        const QString nossoNumero = Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString();
        if (nossoNumero.isEmpty() || nossoNumero == QLatin1String(".")) {
            for (; !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
                gerarNossoNumero(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat());
            restaurarSQLPlugBoleto();
        }
    }
    exibirLog(QStringLiteral("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde..."));
    ui::Interaction::instance().setWaitCursor(true);
    try {
        ServicoTela<ServicoBoleto>::Cria(this)->IncluirBoletosPlugBoleto(*Q_ParametrosPlugBoleto, RichProgresso);
        ui::Interaction::instance().sleep(150);
    } catch (...) {
        ui::Interaction::instance().setWaitCursor(false);
        throw;
    }
    ui::Interaction::instance().setWaitCursor(false);
    imprimirBoletosPlugBoleto();
    for (int chave : {9, 10, 12, 13})
        LimpaClausulaIn(chave);
    fecharQueriesPlugBoleto();
}

void TF_eDoc::imprimirBoletosPlugBoleto()
{
    LimpaClausulaIn(12);
    for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
        GravaClausulaIn(12, Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat());
    Q_SolicitaPlugBoleto->Close();
    Q_SolicitaPlugBoleto->Open();
    if (Q_SolicitaPlugBoleto->IsEmpty())
        return;
    const auto servico = ServicoTela<ServicoBoleto>::Cria(this);
    servico->ConsultarBoletoPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("GESTAO_VENDAS"), QString(), QStringLiteral("E-DOC"));
    servico->ImprimirBoletosPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("Print"), QString());
}

void TF_eDoc::gerarNossoNumero(double titulo)
{
    try {
        db::Query::runCommitting(BaseDados(),
                                 QStringLiteral("BEGIN zorva_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber); "
                                                "COMMIT; END;"),
                                 {{QStringLiteral("p_sequencial_titulo_receber"), qint64(titulo)}});
    } catch (const std::exception&) {
    }
}

void TF_eDoc::fecharQueriesPlugBoleto()
{
    for (db::Dataset* q : {Q_ParametrosPlugBoleto, Q_SolicitaPlugBoleto})
        if (q)
            q->Close();
}

void TF_eDoc::gerarBoletosNFe(db::Dataset& lista)
{
    lista.Close();
    lista.Open();
    const QString remessa = buscarTipoRemessa();
    if (remessa == QLatin1String("PM") || remessa == QLatin1String("PA"))
        enviarBoletosPlugBoleto();
    else if (remessa == QLatin1String("SM"))
        gerarBoletosLocais(lista, lista.FieldByName(QStringLiteral("linha_digitavel")).AsString().isEmpty() ? opEnviar : opReenviar);
}

void TF_eDoc::gerarBoletosLocais(db::Dataset& lista, int operacao)
{
    try {
        LimpaClausulaIn(7);
        for (lista.First(); !lista.Eof(); lista.Next())
            if (lista.FieldByName(QStringLiteral("situacao")).AsString().startsWith(QLatin1Char('A')))
                GravaClausulaIn(7, lista.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
        if (buscarTipoRemessa() == QLatin1String("SM")) {
            exibirLog(QString());
            if (verificarHomologacaoBoletos()) {
                exibirLog(QStringLiteral("Iniciando geração e envio dos Boletos..."));
                const bool ok = ServicoTela<ServicoBoleto>::Cria(this)->GerenciarGeracaoBoleto(
                    double(EmpresaAtual()), true, TOperacaoBoleto(operacao), true, false);
                if (ok)
                    exibirLog(QStringLiteral("Geração dos Boletos Concluída..."), ui::clGreen);
                else
                    exibirLog(QStringLiteral("Falha no Envio dos Boletos!"), ui::clRed);
            }
        }
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    LimpaClausulaIn(7);
    LimpaClausulaIn(9);
}

bool TF_eDoc::verificarHomologacaoBoletos()
{
    // The invoices' receivable titles come with the invoice pages; none here.
    return false;
}

void TF_eDoc::BtnCertificadosClick(QObject*)
{
    db::Dataset& selecao = *selecionarNFe();
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        ServicoTela<ServicoCertificado>::Cria(this)->imprimirCertificado(selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
}

} // namespace zorva
