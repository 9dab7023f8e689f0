#include "ServicosDocumentos.h"

#include "platform/ui/Interaction.h"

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
    void IncluirBoletosPlugBoleto(db::Dataset&, ui::TRichEdit*) override { naoDisponivel(); }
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

class ModelosIndisponiveis : public ServicoModelosDocumento {
public:
    void abrirImpressaoDocumentos(QWidget*) override { naoDisponivel(); }
    void ImprimeDocumentoSemTela(double, const QMap<QString, QString>&) override { naoDisponivel(); }
};

class CertificadoIndisponivel : public ServicoCertificado {
public:
    void imprimirCertificado(double) override { naoDisponivel(); }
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

std::unique_ptr<ServicoModelosDocumento> ServicoModelosDocumento::Indisponivel(QWidget*)
{
    return std::make_unique<ModelosIndisponiveis>();
}

std::unique_ptr<ServicoCertificado> ServicoCertificado::Indisponivel(QWidget*)
{
    return std::make_unique<CertificadoIndisponivel>();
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
