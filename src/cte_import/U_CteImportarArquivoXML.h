#pragma once
// The dialog "Importar XML" (TF_CteImportarArquivoXML): the user picks a processed CT-e file of
// layout 3.00; the import stages it (ImportaXMLCTe) and hands it to the review form
// (TF_CteImportarArquivoXMLDetalhe), from which the CT-e is saved, or, for an import into a trip
// order, runs the partial import without showing it. The file's own text is then stored on the
// CT-e written or on the trip order's previous-document row.
#include "ImportacaoCTe.h"
#include "cte/ServicosImportacaoXml.h"
#include "shell/C_Form5.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

// What the import dialog uses of the review form of an imported CT-e.
class TelaCteImportarArquivoXMLDetalhe {
public:
    virtual ~TelaCteImportarArquivoXMLDetalhe() = default;

    // Set by the dialog before the import.
    bool v_importadoViagem = false;
    bool v_importadoPedido = false;
    double v_codigoViagemCTE = 0;
    double v_codigoPedidoCTE = 0;
    double v_codigoPedidoViagemCTE = 0;

    // Set by the import from the staged row.
    bool V_Controla_Impostos = false;
    bool V_HabilitaCFOP = false;
    bool V_HabilitaObsGerais = false;
    bool V_HabilitaInfAdicionais = false;
    double V_Icms_Base_Calculo = 0;
    double V_Icms_Valor = 0;
    double V_Base_Calculo_PIS = 0;

    // Read after the import: the CT-e written (0: none), the partial import and the process
    // finished.
    double id_cte = 0;
    bool v_ImportacaoParcialFinalizada = false;
    bool v_ProcessoFinalizado = false;

    // Opens the staged rows of the import, whose inconsistencies are listed by then.
    virtual void AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao) = 0;
    virtual int ShowModal() = 0;
    virtual void GravaCTeViagemImportacaoParcial() = 0;

    static std::unique_ptr<TelaCteImportarArquivoXMLDetalhe> Indisponivel(QWidget* dono);
};

class TF_CteImportarArquivoXML : public TF_Single_Form5, public TelaCteImportarArquivoXML {
    Q_OBJECT
public:
    explicit TF_CteImportarArquivoXML(QWidget* owner = nullptr);
    ~TF_CteImportarArquivoXML() override;

    ui::TLabel* Label1;
    ui::TEdit* edtArquivoImportado;
    ui::TSpeedButton* B_Arquivo;
    ui::TSpeedButton* B_Importar;

    // The chosen file's bytes, as read at the last import.
    QByteArray v_XML;
    double v_codigoViagemCTE = 0;
    double v_codigoPedidoCTE = 0;
    double v_codigoPedidoViagemCTE = 0;
    bool v_ImportadoViagem = false;
    bool v_importadoPedido = false;
    // 1 shows the review form; any other value runs the partial import into the trip order.
    int v_FormaEmissaoCTe = 1;
    bool v_Finalizado = false;

    int ShowModal() override { return TF_Single_Form5::ShowModal(); }

    void FormCreate(QObject* Sender);
    void B_ArquivoClick(QObject* Sender);
    void B_ImportarClick(QObject* Sender);
    void B_SairClick(QObject* Sender);

    // Stores the file's text on the CT-e row / on the trip order's previous-document row.
    void GravarXML(double v_id_cte);
    void GravarXMLEmissaoPropria();

    // The import of the last file (the bound document and what the readers took from it).
    const cte_import::ImportacaoCTe* importacao() const { return importacao_.get(); }

private:
    // Tells the user the CT-e the import saved, and by which emission date the console lists it.
    void ConfirmaCTeImportado(double v_id_cte);
    // Parses and binds the file; returns the root's "versao".
    QString CarregaXMLCTe(const QByteArray& conteudo);
    void importa(TelaCteImportarArquivoXMLDetalhe& detalhe);

    std::unique_ptr<cte_import::ImportacaoCTe> importacao_;
};

extern TF_CteImportarArquivoXML* F_CteImportarArquivoXML;
extern TelaCteImportarArquivoXMLDetalhe* F_CteImportarArquivoXMLDetalhe;

// The review flags of the import, read from its staged header row.
void DefineIndicadoresRevisao(TelaCteImportarArquivoXMLDetalhe& detalhe, db::Connection& conexao, qint64 idTempCte);

} // namespace zorva
