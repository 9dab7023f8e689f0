#include "TituloPagarDevolucao.h"

#include "ConsultasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

#include "cte/DialogosCte.h"
#include "cte/ServicoTela.h"
#include "receivables/U_Devolucao/TelaDevolucaoMercadoria.h"

namespace zorva {

QVariant CriaTituloPagarDevolucao(int empresa, double cliente, double valor)
{
    const FormTemporario<TF_Titulo_Pagar> lista(new TF_Titulo_Pagar);
    db::Dataset& titulos = *lista->Q_TituloPagar;
    titulos.ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa);
    titulos.ParamByName(QStringLiteral("CHAVE")).SetValue(-1);
    titulos.Open();
    lista->utiliza_devolucao = 1;
    lista->v_EmpresaDevolucao = empresa;
    lista->v_ClienteDevolucao = cliente;
    lista->v_ValorDevolucao = valor;
    TF_Titulo_Pagar_Detalhe& editor = *lista->F_Titulo_Pagar_Detalhe;
    editor.AtivaOuDesativa = true;
    editor.b_parcela->setEnabled(false);
    titulos.Insert();
    const QVariant chave = titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    editor.MainTable = &titulos;
    editor.ShowModal();
    if (db::IsEditState(titulos.State()))
        titulos.Cancel();
    const bool gravado = !titulo_pagar::Valor(
                              QStringLiteral("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                              {{QStringLiteral("chave"), chave}})
                              .isNull();
    return gravado ? chave : QVariant();
}

namespace {

class TituloPagarDoAssistente : public TelaTituloPagar {
public:
    QVariant InsereTitulo() override
    {
        return CriaTituloPagarDevolucao(v_EmpresaDevolucao.toInt(), v_ClienteDevolucao.toDouble(), v_ValorDevolucao);
    }
};

} // namespace

void RegistraTituloPagarDevolucao()
{
    ServicoTela<TelaTituloPagar>::Registra([](QWidget*) { return std::make_unique<TituloPagarDoAssistente>(); });
}

} // namespace zorva
