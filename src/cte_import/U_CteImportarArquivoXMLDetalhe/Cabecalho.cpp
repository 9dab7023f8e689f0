// The header: category, payment form, departure date, the freight order and the trip.
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

using namespace revisao_cte;

namespace {

const char* const kSqlPedidos =
    "SELECT p.ID_CTE_PEDIDO \"Pedido\", p.DATA_EMISSAO \"Data Emissão\", e.NOME \"Emitente\",\n"
    "       ZORVA_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(p.ID_CTE_PEDIDO) \"Saldo Pedido\", p.ID_CATEGORIA_CTE \"Categoria\"\n"
    "  FROM ZORVA_FIS.CTE_PEDIDO p\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE e ON e.ID_ENTIDADE = p.ID_REMETENTE\n"
    " WHERE ZORVA_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(p.ID_CTE_PEDIDO) > 0\n"
    "   AND p.SITUACAO IN ('P', 'A')";

const char* const kSqlViagens =
    "SELECT v.ID_CTE_VIAGEM \"Código Viagem\", v.ID_EMITENTE \"Código Emitente\", e.NOME \"Emitente\",\n"
    "       v.DATA_EMISSAO \"Data Emissão\", v.DATA_SAIDA \"Data Saída\", v.DATA_ENTREGA \"Data Entrega\"\n"
    "  FROM ZORVA_FIS.CTE_VIAGEM v\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE e ON e.ID_ENTIDADE = v.ID_EMITENTE\n"
    " WHERE v.SITUACAO = 'P'";

} // namespace

void TF_CteImportarArquivoXMLDetalhe::edtViagemExit(QObject*)
{
    const QVariant viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM")).Value();
    if (!viagem.isNull() && !edtViagem->ReadOnly()) {
        const bool encontrada = !db::Query::scalar(BaseDados(),
                                                   QStringLiteral("SELECT v.id_cte_viagem FROM ZORVA_FIS.CTE_VIAGEM v\n"
                                                                  " WHERE v.id_cte_viagem = :id_cte_viagem\n"
                                                                  "   AND v.situacao = 'P'"),
                                                   {{QStringLiteral("id_cte_viagem"), viagem}})
                                     .isNull();
        if (!encontrada) {
            ui::MessageDlg(QStringLiteral("Viagem Não Encontrada, ou Não Cadastrada, Verifique!"), ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
    }
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit(QObject*)
{
    const double categoria = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).AsFloat();
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESC_CATEGORIA_CTE"));
    if (categoria == 0) {
        descricao.Clear();
        return;
    }
    const QVariant encontrada = BuscaValorCampo(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("ID_CATEGORIA_CTE"), QString(), categoria);
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Categoria não Cadastrada ou Não Encontrada!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaCategoria->Click();
}

void TF_CteImportarArquivoXMLDetalhe::btnPesquisaCategoriaClick(QObject*)
{
    if (edtCodigoCategoria->ReadOnly())
        return;
    Pesquisa(QStringLiteral("SELECT ID_CATEGORIA_CTE \"Código\", DESCRICAO \"Descrição\"\n  FROM ZORVA_FIS.CATEGORIA_CTE"),
             QStringLiteral("ID_CATEGORIA_CTE"), edtCodigoCategoria, &TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit);
}

void TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoExit(QObject*)
{
    if (!dbeFormaPagamento->currentText().isEmpty())
        AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoCloseUp(QObject*)
{
    AplicaSeAlterado();
}

double TF_CteImportarArquivoXMLDetalhe::Busca_Categoria_Cte(const QString& P_Mod)
{
    const QVariant categoria = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT MIN(c.ID_CATEGORIA_CTE) FROM ZORVA_FIS.CATEGORIA_CTE c\n"
                       "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD m ON m.ID_MODELO_DOCUMENTO_EFD = c.ID_MODELO_DOCUMENTO_EFD\n"
                       " WHERE m.CODIGO = :P_Mod"),
        {{QStringLiteral("P_Mod"), P_Mod}});
    return categoria.isNull() ? 0 : categoria.toDouble();
}

void TF_CteImportarArquivoXMLDetalhe::edtDataSaidaExit(QObject*)
{
    if (edtDataSaida->Date().isValid())
        AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtDataSaidaPropertiesCloseUp(QObject*)
{
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::LiberaViagem(bool livre)
{
    edtViagem->setReadOnly(!livre);
    B_Viagem->setEnabled(livre);
}

void TF_CteImportarArquivoXMLDetalhe::BuscaViagemPedido(double pedido)
{
    db::Query q(BaseDados(), QStringLiteral("SELECT ID_CTE_VIAGEM, ID_CTE_VIAGEM_PEDIDO FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO\n"
                                            " WHERE ID_CTE_PEDIDO = :pedido"));
    q.bind(QStringLiteral("pedido"), pedido);
    q.exec();
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    db::Field& viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM"));
    db::Field& pedidoViagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM_PEDIDO"));
    const bool achou = q.next();
    if (achou) {
        viagem.SetValue(q.value(0));
        pedidoViagem.SetValue(q.value(1));
    } else {
        viagem.Clear();
        pedidoViagem.SetAsFloat(0);
    }
    AplicaSeAlterado();
    LiberaViagem(!achou);
}

void TF_CteImportarArquivoXMLDetalhe::B_ViagemClick(QObject*)
{
    Pesquisa(QString::fromUtf8(kSqlViagens), QStringLiteral("ID_CTE_VIAGEM"), edtViagem,
             &TF_CteImportarArquivoXMLDetalhe::edtViagemExit);
}

void TF_CteImportarArquivoXMLDetalhe::B_PedidoClick(QObject*)
{
    const QVariant escolhido = F_PesquisaGlobal5->Open(QString::fromUtf8(kSqlPedidos), 1, 2, kOperadorContendo, pgWordSearch, QString());
    if (!escolhido.isNull()) {
        if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
            Q_PrincipalTMP_CTE->Edit();
        Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO")).SetValue(escolhido);
        AplicaSeAlterado();
    }
    BuscaViagemPedido(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO")).AsFloat());
}

void TF_CteImportarArquivoXMLDetalhe::edtPedidoExit(QObject*)
{
    db::Field& pedido = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO"));
    db::Field& viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM"));
    if (pedido.IsNull() || pedido.AsString().trimmed().isEmpty()) {
        if (pedido.Value() != ValorGravado(QStringLiteral("ID_CTE_PEDIDO")) && !viagem.IsNull()) {
            viagem.Clear();
            AplicaSeAlterado();
        }
        LiberaViagem(true);
        return;
    }
    const bool aberto = !db::Query::scalar(BaseDados(),
                                           QStringLiteral("SELECT 1 FROM (") + QString::fromUtf8(kSqlPedidos) +
                                               QStringLiteral(") WHERE \"Pedido\" = :pedido"),
                                           {{QStringLiteral("pedido"), pedido.AsFloat()}})
                            .isNull();
    if (!aberto) {
        ui::MessageDlg(QStringLiteral("Pedido Não Localizado, ou não Cadastrado, Verifique!"), ui::mtWarning, ui::mbOK);
        if (!edtViagem->text().isEmpty()) {
            viagem.Clear();
            AplicaSeAlterado();
        }
        LiberaViagem(true);
        throw ui::Abort();
    }
    AplicaSeAlterado();
    BuscaViagemPedido(pedido.AsFloat());
}

} // namespace zorva
