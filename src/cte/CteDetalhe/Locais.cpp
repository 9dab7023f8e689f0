// The places of a CT-e (emission, start and end of the service), its route and the credit check of
// its taker.
#include "Comum.h"

#include "cte/U_Cte.h"
#include "cte/U_RotaTransportadora.h"
#include "shell/U_CEP.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QRegularExpression>

#include <cmath>

namespace zorva {

using namespace cte_detalhe;
using campos::numeroOuZero;
using campos::vazio;

namespace {

const QString kPesquisaCidade = QStringLiteral(
    "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\", UF FROM ZORVA_FIN.CIDADE ORDER BY DESCRICAO");

// Routes between the cities of two postal codes, registered in either direction.
const QString kRotasEntreCeps = QStringLiteral(
    "  FROM ZORVA_FIS.ROTA_TRANSPORTADORA R\n"
    "  JOIN ZORVA_FIN.CIDADE CO ON CO.ID_CIDADE = R.ID_CIDADE_ORIGEM\n"
    "  JOIN ZORVA_FIN.CIDADE CD ON CD.ID_CIDADE = R.ID_CIDADE_DESTINO\n"
    " WHERE ((R.ID_CIDADE_ORIGEM IN (SELECT CODIGO_CIDADE FROM ZORVA_FIN.CEP WHERE CEP = %1)\n"
    "         AND R.ID_CIDADE_DESTINO IN (SELECT CODIGO_CIDADE FROM ZORVA_FIN.CEP WHERE CEP = %2))\n"
    "     OR (R.ID_CIDADE_DESTINO IN (SELECT CODIGO_CIDADE FROM ZORVA_FIN.CEP WHERE CEP = %1)\n"
    "         AND R.ID_CIDADE_ORIGEM IN (SELECT CODIGO_CIDADE FROM ZORVA_FIN.CEP WHERE CEP = %2)))\n");

QString pesquisaRota(const QString& origem, const QString& destino)
{
    return QStringLiteral(
               "SELECT R.ID_ROTA_TRANSPORTADORA \"Código\", R.DESCRICAO \"Descrição\", R.KM \"Distância (Km)\",\n"
               "       CO.DESCRICAO || '/' || CO.UF \"Origem\", CD.DESCRICAO || '/' || CD.UF \"Destino\"\n")
        + kRotasEntreCeps.arg(literalSql(origem), literalSql(destino));
}

const QString kSqlRota = QStringLiteral("SELECT R.DESCRICAO, R.KM\n")
                         + kRotasEntreCeps.arg(QStringLiteral(":origem"), QStringLiteral(":destino"))
                         + QStringLiteral("   AND R.ID_ROTA_TRANSPORTADORA = :rota");

} // namespace

// ---- Places ----

void TF_CteDetalhe::btnLocalEmissaoClick(QObject*)
{
    SQL = kPesquisaCidade;
    Console().btnPesquisa(SQL, dbeLocalEmissaoCidade, true);
}

void TF_CteDetalhe::btnLocalInicioPrestacaoClick(QObject*)
{
    oldInicioPrestacaoServico = numeroOuZero(campo("CIDADE_INICIO_PRESTACAO_CODIGO"));
    SQL = kPesquisaCidade;
    Console().btnPesquisa(SQL, dbeLocalInicioPrestacaoCidade, true);
}

void TF_CteDetalhe::btnLocalFinalPrestacaoClick(QObject*)
{
    oldFinalPrestacaoServico = numeroOuZero(campo("CIDADE_FINAL_PRESTACAO_CODIGO"));
    SQL = kPesquisaCidade;
    Console().btnPesquisa(SQL, dbeLocalFinalPrestacaoCidFINade, true);
}

void TF_CteDetalhe::dbeLocalInicioPrestacaoCidadeEnter(QObject*)
{
    oldInicioPrestacaoServico = numeroOuZero(campo("CIDADE_INICIO_PRESTACAO_CODIGO"));
}

void TF_CteDetalhe::dbeLocalFinalPrestacaoCidFINadeEnter(QObject*)
{
    oldFinalPrestacaoServico = numeroOuZero(campo("CIDADE_FINAL_PRESTACAO_CODIGO"));
}

void TF_CteDetalhe::dbeLocalEmissaoCidadeExit(QObject*)
{
    if (!vazio(campo("CIDADE_LOCAL_EMISSAO_CODIGO")))
        atualizaCidade(dbeLocalEmissaoCidade, txtLocalEmissaoCidade, 0, txtLocalEmissaoUF);
}

void TF_CteDetalhe::dbeLocalInicioPrestacaoCidadeExit(QObject*)
{
    if (!vazio(campo("CIDADE_INICIO_PRESTACAO_CODIGO")))
        atualizaCidade(dbeLocalInicioPrestacaoCidade, txtLocalInicioPrestacaoCidade, 1, txtLocalInicioPrestacaoUF);
    newInicioPrestacaoServico = numeroOuZero(campo("CIDADE_INICIO_PRESTACAO_CODIGO"));
    OnExitEmitente(dbeLocalInicioPrestacaoCidade);
}

void TF_CteDetalhe::dbeLocalFinalPrestacaoCidFINadeExit(QObject*)
{
    if (!vazio(campo("CIDADE_FINAL_PRESTACAO_CODIGO")))
        atualizaCidade(dbeLocalFinalPrestacaoCidFINade, txtLocalFinalPrestacaoCidade, 2, txtLocalFinalPrestacaoUF);
    newFinalPrestacaoServico = numeroOuZero(campo("CIDADE_FINAL_PRESTACAO_CODIGO"));
    OnExitEmitente(dbeLocalFinalPrestacaoCidFINade);
}

void TF_CteDetalhe::atualizaCidade(ui::TDBEdit* Codigo, ui::TDBText* Nome, int Tipo, ui::TDBText* UF)
{
    const QString cidades = QStringLiteral("ZORVA_FIN.CIDADE");
    const QString chave = QStringLiteral("CODIGO");
    const QVariant codigo = Codigo->Field()->Value();
    Console().DBEditOnExit(cidades, QStringLiteral("DESCRICAO"), chave, QString(), codigo, Nome, QString());
    UF->Field()->SetValue(BuscaValorCampo(cidades, QStringLiteral("UF"), chave, QString(), codigo));
    if (!editando())
        return;
    const char* const colunasId[]
        = {"ID_CIDADE_LOCAL_EMISSAO", "ID_CIDADE_INICIO_PRESTACAO", "ID_CIDADE_FIM_PRESTACAO"};
    campo(colunasId[Tipo]).SetValue(BuscaValorCampo(cidades, QStringLiteral("ID_CIDADE"), chave, QString(), codigo));
}

// ---- Route ----

QString TF_CteDetalhe::origemCep() const
{
    return campo(vazio(campo("EXPEDIDOR_CODIGO_ENTIDADE")) ? "REMETENTE_CEP" : "EXPEDIDOR_CEP").AsString();
}

QString TF_CteDetalhe::destinoCep() const
{
    return campo(vazio(campo("RECEBEDOR_CODIGO_ENTIDADE")) ? "DESTINATARIO_CEP" : "RECEBEDOR_CEP").AsString();
}

void TF_CteDetalhe::btnRotaClick(QObject*)
{
    if (!btnRota->isEnabled())
        return;
    focaSePuder(edtRota);
    SQL = pesquisaRota(origemCep(), destinoCep());
    Console().btnPesquisa(SQL, edtRota, true);
}

void TF_CteDetalhe::edtRotaExit(QObject* Sender)
{
    if (edtRota->text().trimmed().isEmpty()) {
        if (vazio(campo("ID_ROTA_TRANSPORTADORA"))) {
            campo("DESCRICAO_ROTA").Clear();
            campo("DISTANCIA_ROTA").Clear();
        }
        return;
    }
    const auto rota = AbreConsultaParametros(kSqlRota,
        {{QStringLiteral("origem"), origemCep()}, {QStringLiteral("destino"), destinoCep()},
            {QStringLiteral("rota"), campo("ID_ROTA_TRANSPORTADORA").Value()}});
    if (rota->IsEmpty()) {
        campo("DESCRICAO_ROTA").Clear();
        campo("DISTANCIA_ROTA").Clear();
        aviso(Sender == btnNovaRota
                ? QStringLiteral("ATENÇÃO! A Rota Cadastrada deverá ter como Cidade Origem e Cidade Destino as cidades "
                                 "do Expedidor e Recebedor, por favor verifique!")
                : QStringLiteral("ATENÇÃO! Rota não localizado, por favor verifique!"));
        focaSePuder(edtRota);
        throw ui::Abort();
    }
    campo("DESCRICAO_ROTA").SetValue(rota->FieldByName(QStringLiteral("DESCRICAO")).Value());
    campo("DISTANCIA_ROTA").SetValue(rota->FieldByName(QStringLiteral("KM")).Value());
}

void TF_CteDetalhe::localizaRotaDefault()
{
    const auto rota = AbreConsultaParametros(
        QStringLiteral("SELECT ZORVA_FIS.PKG_CTE.busca_rota_transportadora(null, null, :CEP_ORIGEM, :CEP_DESTINO) ID "
                       "FROM DUAL"),
        {{QStringLiteral("CEP_ORIGEM"), origemCep()}, {QStringLiteral("CEP_DESTINO"), destinoCep()}});
    if (rota->IsEmpty())
        return;
    campo("ID_ROTA_TRANSPORTADORA").SetValue(rota->FieldByName(QStringLiteral("ID")).Value());
    edtRotaExit(nullptr);
}

// The responsible's field holds digits only: the issuer's CNPJ goes in without its mask.
void TF_CteDetalhe::dbeCIOTExit(QObject*)
{
    if (!dbeCIOT->text().trimmed().isEmpty())
        campo("CNPJ_RESPONSAVEL_CIOT")
            .SetValue(campo("EMITENTE_CNPJ").AsString().remove(QRegularExpression(QStringLiteral("\\D"))));
}

void TF_CteDetalhe::validaLimiteCredito()
{
    if (!emDigitacao(campo("SITUACAO")))
        return;
    const std::pair<const char*, const char*> papeis[] = {
        {"REMETENTE_ID_ENTIDADE", "Remetente"}, {"EXPEDIDOR_ID_ENTIDADE", "Expedidor"},
        {"RECEBEDOR_ID_ENTIDADE", "Recebedor"}, {"DESTINATARIO_ID_ENTIDADE", "Destinatário"},
        {"TOMADOR_ID_ENTIDADE", "Tomador"}};
    const int papel = rdgPapelTomador->ItemIndex();
    const bool escolhido = papel >= 0 && papel < 5;
    const QVariant entidade = escolhido ? campo(papeis[papel].first).Value() : QVariant(0);
    const QVariant cliente = BuscaValorCampo(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE"),
                                             QStringLiteral("ID_ENTIDADE"), QString(), entidade);
    if (cliente.isNull()) {
        const QString papelTexto = escolhido ? QString::fromUtf8(papeis[papel].second) : QString();
        avisaEInterrompe(QStringLiteral("ATENÇÃO! O %1 deverá ser um Cliente. Por favor verifique.").arg(papelTexto));
    }
    const double disponivel = BuscaValorCampo(QStringLiteral("ZORVA_FIS.V_CTE_LIMITE_CREDITO"),
                                              QStringLiteral("VALOR_DISPONIVEL"), QStringLiteral("CODIGO_CLIENTE"),
                                              QString(), cliente)
                                  .toDouble();
    const double servico = numeroOuZero(campo("VALOR_PRESTACAO_SERVICO_TOTAL"));
    // Compared in cents: money is exact to its decimals.
    const double saldo = std::round((disponivel - servico) * 100) / 100;
    if (servico > 0 && saldo < 0)
        avisaEInterrompe(
            QStringLiteral("ATENÇÃO! O Valor do Pedido Ultrapassou em (%1) o limite de Crédito do Cliente. "
                           "Por favor verifique.")
                .arg(QStringLiteral("R$ ") + text::FormatCurr(QStringLiteral("#,##0.00"), std::abs(saldo))));
}

} // namespace zorva
