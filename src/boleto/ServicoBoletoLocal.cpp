// The boleto generator as the manager screen's boleto service: each request (boletos of key 9, the
// trade bill of key 8) creates the generator, runs it once and releases it. The registration
// entries go to the boleto-registration client.
#include "U_EdocImpressaoBoleto/U_EdocImpressaoBoleto.h"
#include "PastaTela.h"
#include "U_PlugBoleto.h"

#include "cte/ServicoTela.h"
#include "shell/U_Preview.h"

namespace zorva {

namespace {

class ServicoBoletoLocal : public ServicoBoleto {
public:
    explicit ServicoBoletoLocal(QWidget* dono) : dono_(dono) {}

    bool GerenciarGeracaoBoleto(double, bool enviaApenasSeNaoExistir, TOperacaoBoleto operacao, bool enviar,
                                bool somenteLinhaDigitavel) override
    {
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto(dono_));
        gerador->setEnviaBoletoApenasSeNaoExistir(enviaApenasSeNaoExistir ? 1 : 0);
        return gerador->GerenciarGeracaoBoleto(operacao, enviar, somenteLinhaDigitavel);
    }
    void visualizarDuplicataPadrao(double) override
    {
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto(dono_));
        gerador->visualizarDuplicataPadrao();
    }
    void IncluirBoletosPlugBoleto(db::Dataset& parametros, db::Dataset* observacao, ui::TRichEdit* log) override
    {
        zorva::IncluirBoletosPlugBoleto(parametros, observacao, log);
    }
    // The manager keeps no justification; the print lot picks its own folder.
    void ConsultarBoletoPlugBoleto(db::Dataset& titulos, const QString& origem, const QString&, const QString& fonte) override
    {
        zorva::ConsultarBoletoPlugBoleto(titulos, origem, fonte, QString());
    }
    // Without a folder of its own the lot goes to the manager screen's private folder.
    void ImprimirBoletosPlugBoleto(db::Dataset& titulos, const QString& modo, const QString& pasta) override
    {
        zorva::ImprimirBoletosPlugBoleto(titulos, modo, nullptr, pasta.isEmpty() ? PastaPrivadaTela(dono_) : pasta);
    }

private:
    QWidget* dono_;
};

} // namespace

void registraBoleto()
{
    ServicoTela<ServicoBoleto>::Registra([](QWidget* dono) { return std::make_unique<ServicoBoletoLocal>(dono); });
}

} // namespace zorva
