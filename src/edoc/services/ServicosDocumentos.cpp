#include "ServicosDocumentos.h"

#include "edoc/printing/U_ImprimeDocumento.h"
#include "edoc/printing/U_eDocImpressaoDocumentos.h"

#include "platform/db/DatasetParams.h"
#include "platform/ui/Interaction.h"
#include "shell/U_Preview.h"

namespace zorva {

namespace {

void naoDisponivel()
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

class BoletoIndisponivel : public ServicoBoleto {
public:
    bool GerenciarGeracaoBoleto(double, bool, TOperacaoBoleto, bool, bool) override
    {
        naoDisponivel();
        return false;
    }
    void visualizarDuplicataPadrao(double) override { naoDisponivel(); }
    void IncluirBoletosPlugBoleto(db::Dataset&, db::Dataset*, ui::TRichEdit*) override { naoDisponivel(); }
    void ConsultarBoletoPlugBoleto(db::Dataset&, const QString&, const QString&, const QString&) override {}
    void ImprimirBoletosPlugBoleto(db::Dataset&, const QString&, const QString&) override {}
};

class LogisticaIndisponivel : public ServicoLogistica {
public:
    void EnviarViagemMonitoramento(double, double, int& status, QString& mensagem) override
    {
        status = 0;
        mensagem = QStringLiteral("Não disponível nesta versão.");
    }
    void CancelarViagemMonitoramento(const QString&, double, double, QString& mensagem, int& status) override
    {
        status = 0;
        mensagem = QStringLiteral("Não disponível nesta versão.");
    }
    QString EnviarRomaneioSafeTrace(double, double) override { return QStringLiteral("Não disponível nesta versão."); }
};

// The document-model screens of this library: the companion documents shown modally, and the
// model print form run without showing it, each in its global while it lives.
class ModelosDocumento : public ServicoModelosDocumento {
public:
    explicit ModelosDocumento(QWidget* dono) : dono_(dono) {}
    void abrirImpressaoDocumentos(QWidget* dono) override
    {
        TTemporario<TF_eDocImpressaoDocumentos> dialogo(F_eDocImpressaoDocumentos, new TF_eDocImpressaoDocumentos(dono));
        dialogo->ShowModal();
    }
    void ImprimeDocumentoSemTela(double idModelo, const QMap<QString, QString>& parametros) override
    {
        db::Params lista;
        lista.Rebuild(parametros.keys());
        for (int i = 0; i < lista.Count(); ++i)
            lista[i].SetValue(parametros.value(lista[i].Name()));
        TTemporario<TF_ImprimeDocumento> formulario(F_ImprimeDocumento, new TF_ImprimeDocumento(dono_));
        formulario->ImprimeDocumentoSemTela(idModelo, lista, formulario->B_Visualiza);
    }

private:
    QWidget* dono_;
};

QMap<QString, RotinasImpressao::Rotina>& rotinas()
{
    static QMap<QString, RotinasImpressao::Rotina> mapa;
    return mapa;
}

} // namespace

std::unique_ptr<ServicoBoleto> ServicoBoleto::Indisponivel(QWidget*)
{
    return std::make_unique<BoletoIndisponivel>();
}

std::unique_ptr<ServicoLogistica> ServicoLogistica::Indisponivel(QWidget*)
{
    return std::make_unique<LogisticaIndisponivel>();
}

// The models are part of this library: the default is the real thing.
std::unique_ptr<ServicoModelosDocumento> ServicoModelosDocumento::Indisponivel(QWidget* dono)
{
    return std::make_unique<ModelosDocumento>(dono);
}

void RotinasImpressao::registra(const QString& nome, Rotina rotina)
{
    rotinas().insert(nome.trimmed().toUpper(), std::move(rotina));
}

void RotinasImpressao::remove(const QString& nome)
{
    rotinas().remove(nome.trimmed().toUpper());
}

RotinasImpressao::Rotina RotinasImpressao::busca(const QString& nome)
{
    return rotinas().value(nome.trimmed().toUpper());
}

} // namespace zorva
