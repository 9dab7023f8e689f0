// "Desfazer Faturamento" of the loading-list page: the orders of the ticked rows go back to their
// state before invoicing through ZORVA_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO, one committed
// unit per row together with the release of the retained ICMS ST units the row's outgoing note
// had used; the reclassification webhook hears of a row only once its unit is committed.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/services/ServicosIntegracao.h"

#include "cte/ServicoTela.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"

namespace zorva {

namespace {

class ReclassificacaoIndisponivel : public ServicoReclassificacao {
public:
    void Post_Reclassificacao(double, const QString&, QString& resultado, const QString&, const QString&) override
    {
        resultado = QStringLiteral("Não disponível nesta versão.");
    }
};

class CheckoutIndisponivel : public ServicoCieloCheckout {
public:
    void ConsultarPagamentoCheckoutOrderNumber(const QString&, QString&, QString& resultado) override
    {
        resultado = QStringLiteral("Não disponível nesta versão.");
    }
    void CapturarTransacao(const QString&, QString&, QString& resultado) override
    {
        resultado = QStringLiteral("Não disponível nesta versão.");
    }
};

} // namespace

std::unique_ptr<ServicoReclassificacao> ServicoReclassificacao::Indisponivel(QWidget*)
{
    return std::make_unique<ReclassificacaoIndisponivel>();
}

std::unique_ptr<ServicoCieloCheckout> ServicoCieloCheckout::Indisponivel(QWidget*)
{
    return std::make_unique<CheckoutIndisponivel>();
}

void TF_eDoc::verificaSelecaoFaturamento(db::Dataset& selecao)
{
    const ui::TTabSheet* ativa = PageControl1->ActivePage();
    const bool mdfe = ativa == TabSheetMDFe;
    const bool cte = ativa == TabSheetCTe || ativa == TabSheetViagem;
    int linhas = 0;
    bool recusada = false;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++linhas;
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("D"))
            continue;
        // A selection of CT-es carries no invoice: it counts as not invoiced.
        double faturado = 0;
        if (const db::Field* nota = selecao.FindField(QStringLiteral("id_nota_fiscal"))) {
            try {
                faturado = BuscaValorCampo(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
                                           QStringLiteral("SEQUENCIAL_PEDIDO_FATURADO"), QStringLiteral("ID_NOTA_FISCAL"),
                                           QString(), nota->AsString())
                               .toDouble();
            } catch (const std::exception&) {
                faturado = 0;
            }
        }
        const db::Field* importado = selecao.FindField(QStringLiteral("cte_importado_terceiro"));
        const db::Field* reentrega = selecao.FindField(QStringLiteral("REENTREGA"));
        if (faturado > 0 || (importado && importado->AsInteger() == 1)
            || (reentrega && reentrega->AsString() == QLatin1String("Sim")))
            continue;
        recusada = true;
    }
    if (linhas == 0) {
        ui::MessageDlg(mdfe ? QStringLiteral("Selecione um MDFe para processeguir!")
                       : cte ? QStringLiteral("Selecione um CTe para prosseguir!")
                             : QStringLiteral("Selecione uma nota para prosseguir!"),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    if (recusada) {
        ui::MessageDlg(mdfe ? QStringLiteral("Somente é permitido Desfazer o faturamento de MDFe´s em digitaçao!")
                       : cte ? QStringLiteral("Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!")
                             : QStringLiteral("Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!"),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_eDoc::btnDesfazerClick(QObject*)
{
    db::Dataset* selecao = selecionarNFe();
    verificaSelecaoFaturamento(*selecao);
    if (ui::MessageDlg(QStringLiteral("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?"), ui::mtConfirmation,
                       ui::mbYesNo)
        != ui::mrYes)
        throw ui::Abort();
    db::Dataset& lista = *Q_Romaneio;
    const int reentregas = int(lista.FieldByName(QStringLiteral("QTDE_REENTREGA")).AsInteger());
    if (reentregas > 0 && reentregas != V_QtdeReentradaSelecionado
        && ui::MessageDlg(QStringLiteral("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. "
                                         "Deseja continuar?"),
                          ui::mtConfirmation, ui::mbYesNo)
               != ui::mrYes)
        throw ui::Abort();

    struct Linha {
        double romaneio;
        double pedido;
        double notaSaida;
        bool reentrega;
    };
    QList<Linha> marcadas;
    for (lista.First(); !lista.Eof(); lista.Next())
        if (lista.FieldByName(QStringLiteral("sel")).AsInteger() == 1)
            marcadas << Linha{lista.FieldByName(QStringLiteral("Sequencial_romaneio")).AsFloat(),
                              lista.FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(),
                              lista.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsFloat(),
                              lista.FieldByName(QStringLiteral("REENTREGA")).AsString() == QLatin1String("Sim")};
    habilitarBotoes(false, false);
    lista.First();
    for (const Linha& linha : marcadas) {
        try {
            // Whether the list is reclassified is read before its orders are undone.
            const bool reclassifica =
                verificarReclassificacaoRomaneio(linha.romaneio)
                && RecursoApiConfigurado(QStringLiteral("TramondeWebhooks"), QStringLiteral("Reclassificacao"));
            db::TransactionGuard transacao(BaseDados());
            db::Query::run(BaseDados(),
                           QStringLiteral("BEGIN ZORVA_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, :sequencial_pedido); END;"),
                           {{QStringLiteral("seq_romaneio"), qint64(linha.romaneio)},
                            {QStringLiteral("sequencial_pedido"), qint64(linha.pedido)}});
            if (!linha.reentrega) {
                const int controles = db::Query::scalar(BaseDados(),
                                                        QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO "
                                                                       "WHERE sequencial_nota_saida = :nota"),
                                                        {{QStringLiteral("nota"), qint64(linha.notaSaida)}})
                                          .toInt();
                if (controles > 0) {
                    liberarControleICMSSTRetido(QString::number(qint64(linha.notaSaida)));
                    excluirControleICMSSTRetido(linha.notaSaida);
                }
            }
            transacao.commit();
            if (reclassifica)
                dispararReclassificacao(QString::number(qint64(linha.romaneio)), QStringLiteral("D"));
        } catch (...) {
            habilitarBotoes(true, false);
            atualizarListaNFe(*selecionarNFe());
            throw;
        }
    }
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::mtInformation, ui::mbOK);
    atualizarListaNFe(*selecionarNFe());
    habilitarBotoes(true, false);
}

// A list is reclassified when one of its orders ships, in lots, an item drawn from a product
// current account whose product's material has an item type of the tax books: the webhook's
// loading-list document is made of exactly those lots.
bool TF_eDoc::verificarReclassificacaoRomaneio(double romaneio)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO p\n"
                                            "  JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = p.numero_pedido\n"
                                            "  JOIN ZORVA_VEN.CONTA_CORRENTE_PRODUTO cc ON cc.seq_conta_corrente = ip.seq_conta_corrente_entrada\n"
                                            "  JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = cc.sequencial_produto\n"
                                            "  JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE l ON l.sequencial_item_pedido = ip.sequencial_item_pedido\n"
                                            "  JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = pr.codigo_material\n"
                                            "  JOIN ZORVA_FIS.TIPO_ITEM_EFD t ON t.id_tipo_item_efd = m.id_tipo_item_efd\n"
                                            " WHERE p.sequencial_romaneio = :romaneio"),
                             {{QStringLiteral("romaneio"), qint64(romaneio)}})
               .toInt()
           > 0;
}

// Tells the webhook of a list whose reclassification the caller found configured.
void TF_eDoc::dispararReclassificacao(const QString& romaneio, const QString& operacao)
{
    try {
        const double id = TextoParaNumero(romaneio, 0);
        const auto servico = ServicoTela<ServicoReclassificacao>::Cria(this);
        QString resultado;
        servico->Post_Reclassificacao(id, operacao, resultado, QStringLiteral("N"), QStringLiteral("FAT"));
        if (resultado != QLatin1String("OK"))
            throw std::runtime_error(resultado.toStdString());
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error((QStringLiteral("Erro ao comunicar com o WebHooks \n") + QString::fromUtf8(e.what())).toStdString());
    }
}

void TF_eDoc::liberarControleICMSSTRetido(const QString& notaSaida)
{
    db::Connection& c = BaseDados();
    db::Query controles(c, QStringLiteral("SELECT c.sequencial_nota_entrada, c.codigo_material, ie.quantidade\n"
                                          "  FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO c\n"
                                          "  JOIN ZORVA_MAT.ITEM_ENTRADA ie ON ie.sequencial_nota_entrada = c.sequencial_nota_entrada\n"
                                          "                                AND ie.codigo_material = c.codigo_material\n"
                                          " WHERE c.sequencial_nota_saida = :nota"));
    controles.bind(QStringLiteral("nota"), notaSaida.toLongLong());
    controles.exec();
    while (controles.next()) {
        const std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("entrada"), controles.value(0)},
                                                          {QStringLiteral("material"), controles.value(1)},
                                                          {QStringLiteral("nota"), notaSaida.toLongLong()}};
        const double usadas = db::Query::scalar(c,
                                                QStringLiteral("SELECT NVL(SUM(unidades_utilizadas), 0) FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO\n"
                                                               " WHERE sequencial_nota_entrada = :entrada AND codigo_material = :material\n"
                                                               "   AND sequencial_nota_saida <> :nota"),
                                                p)
                                  .toDouble();
        const double livres = controles.value(2).toDouble() - usadas;
        if (livres <= 0)
            continue;
        std::vector<std::pair<QString, QVariant>> q = p;
        q.emplace_back(QStringLiteral("livres"), livres);
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA_VEN.CONTROLE_ICMSST_RETIDO SET unidades_disponiveis = :livres\n"
                                      " WHERE id_controle_icmsst_retido = (SELECT MIN(id_controle_icmsst_retido)\n"
                                      "          FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO WHERE sequencial_nota_entrada = :entrada\n"
                                      "           AND codigo_material = :material AND sequencial_nota_saida <> :nota)"),
                       q);
    }
}

void TF_eDoc::excluirControleICMSSTRetido(double notaSaida)
{
    db::Query::run(BaseDados(), QStringLiteral("DELETE FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO WHERE sequencial_nota_saida = :nota"),
                   {{QStringLiteral("nota"), qint64(notaSaida)}});
}

} // namespace zorva
