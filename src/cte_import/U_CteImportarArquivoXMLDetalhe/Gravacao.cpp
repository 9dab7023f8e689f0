// The save of the reviewed CT-e and the partial import into a trip order.
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "cte_import/GravacaoCTeImportado.h"
#include "cte_import/ImportacaoParcialCTe.h"
#include "platform/db/TransactionGuard.h"

namespace zorva {

using namespace revisao_cte;

namespace {

const char* const kSqlValoresCalculados =
    "UPDATE ZORVA_FIS.TEMP_CTE\n"
    "   SET ICMS_VALOR = :ICMS_VALOR, BASE_CALCULO_COFINS = :BASE_CALCULO_COFINS,\n"
    "       VALOR_PRESTACAO_SERVICO_TOTAL = :VALOR_PRESTACAO_SERVICO_TOTAL,\n"
    "       VALOR_PRESTACAO_SERV_RECEBER = :VALOR_PRESTACAO_SERV_RECEBER\n"
    " WHERE ID_TEMP_CTE = :ID_TEMP_CTE";

} // namespace

void TF_CteImportarArquivoXMLDetalhe::EscreveValoresCalculados()
{
    db::Query valores(BaseDados(), QString::fromUtf8(kSqlValoresCalculados));
    for (const char* coluna :
         {"ICMS_VALOR", "BASE_CALCULO_COFINS", "VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_PRESTACAO_SERV_RECEBER"})
        valores.bind(QLatin1String(coluna), Q_PrincipalTMP_CTE->FieldByName(QLatin1String(coluna)).Value());
    valores.bind(QStringLiteral("ID_TEMP_CTE"), vIdTempCTe);
    valores.exec();
}

void TF_CteImportarArquivoXMLDetalhe::B_GravaClick(QObject*)
{
    id_cte = 0;
    db::Connection& c = BaseDados();
    const cte_import::DestinoViagem destino{v_importadoPedido, v_codigoPedidoCTE, v_codigoPedidoViagemCTE};
    double novo = 0;
    try {
        db::TransactionGuard unidade(c);
        EscreveTempCTe();
        EscreveValoresCalculados();
        novo = cte_import::GravaCTeImportado(c, vIdTempCTe, destino);
        unidade.commit();
    } catch (const cte_import::CTeJaCadastrado& e) {
        Q_PrincipalTMP_CTE->Edit();
        ui::MessageDlg(e.mensagem(), ui::mtError, ui::mbOK);
        throw ui::Abort();
    } catch (const std::exception& e) {
        Q_PrincipalTMP_CTE->Edit();
        const auto* erro = dynamic_cast<const cte_import::ErroImportacaoCTe*>(&e);
        ui::MessageBox(erro ? erro->mensagem() : QString::fromUtf8(e.what()), kAdvertencia, ui::mbOK, ui::mtError);
        throw ui::Abort();
    }
    v_ProcessoFinalizado = true;
    id_cte = novo;
    Close();
}

void TF_CteImportarArquivoXMLDetalhe::GravaCTeViagemImportacaoParcial()
{
    v_ImportacaoParcialFinalizada = false;
    id_cte = 0;
    SetICMS(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_SIMPLES_NACIONAL")).AsInteger());
    try {
        cte_import::GravaCTeViagemImportacaoParcial(BaseDados(), vIdTempCTe, v_codigoPedidoViagemCTE);
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const cte_import::ErroImportacaoCTe*>(&e);
        ui::MessageBox(erro ? erro->mensagem() : QString::fromUtf8(e.what()), kAdvertencia, ui::mbOK, ui::mtError);
        return;
    }
    v_ImportacaoParcialFinalizada = true;
    v_ProcessoFinalizado = true;
}

} // namespace zorva
