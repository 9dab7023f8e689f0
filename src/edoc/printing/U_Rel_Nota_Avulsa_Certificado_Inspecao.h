#pragma once
// "Parâmetros de Impressão do Certificado / Guia" (TF_Rel_Nota_Avulsa_Certificado_Inspecao): the
// print parameters of the sanitary inspection certificate or the transit guide of one outbound
// note, printed on the pre-printed form of a dot-matrix printer. The page takes the format of the
// form the configured print routine fills; the routine itself is found by its configured name in
// the fixed list of print routines of the module (RotinasCertificado.h) and fills the page
// through RDprint1, reading the dialog's fields, Q_Relatorio and the members below. The totals
// blocks of the customers' forms are public routines those print routines call.
#include "shell/C_Print_Form.h"
#include "shell/RDprint.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <stdexcept>

namespace zorva {

// The configured routine could not be run; its message is the dialog's.
class ErroCarregandoDll : public std::runtime_error {
public:
    ErroCarregandoDll() : std::runtime_error("erro tratado") {}
};

class TF_Rel_Nota_Avulsa_Certificado_Inspecao : public TF_Print_Form {
    Q_OBJECT
public:
    explicit TF_Rel_Nota_Avulsa_Certificado_Inspecao(QWidget* owner = nullptr);
    ~TF_Rel_Nota_Avulsa_Certificado_Inspecao() override;

    // The note printed, as the caller hands it over: its company, its key and its number.
    int vCodigoEmpresa = 0;
    qint64 vSequencialNotaSaida = 0;
    qint64 vNotaSaida = 0;

    ui::TRadioGroup* rgTipoDocumento;
    ui::TEdit* edSerie;
    ui::TEdit* edGrau1;
    ui::TEdit* edGrau2;
    ui::TEdit* edVias;
    ui::TEdit* edHoraLacre;
    ui::TEdit* edNumeroLacre;
    ui::TEdit* edMeioTransporte;
    ui::TEdit* edPlaca;
    ui::TLabel* lblSif;
    ui::TEdit* EdtSif;
    ui::TEdit* edtEstabelecimentoOrigem;
    ui::TMemo* Memo1;
    TRDprint* RDprint1;

    db::Dataset* Q_Parametro_Impressao;
    db::Dataset* Q_Verifica_Imprime_Dados;
    db::Dataset* Q_Relatorio;
    db::Dataset* Q_RelatorioVetumi;

    // Shared with the print routines.
    int LinIni = 0;
    int Lin = 0;
    int Col = 0;
    double Total_Quantidade = 0;
    double Total_Peso = 0;
    double Total_Formulario_Qtde = 0;
    double Total_Formulario_Peso = 0;
    QString Consignatario_Ini;
    QString Consignatario_Fim;
    QString Destino_Ini;
    QString Destino_Fim;
    bool ImprimeDiversos = false;
    bool ChecouDiversos = false;
    int layout_comestivel = 0;

    void FormShow(QObject* Sender);
    // "&Visualiza" and "&Imprime".
    void B_VisualizaClick(QObject* Sender);
    void ImprimeCertificadoConfigurado();
    void ImprimeGuiaConfigurada();

    void VerificaDiversos();
    static QString RemoveChar(const QString& Line);
    int VerificaProdutoComestivelNaoComestivel();

    void ImprimeTotaisCertificadoSanitario();
    void ImprimeTotaisCertificadoSanitarioCorbanda();
    void ImprimeTotaisGuiaTransitoVetumi();
    void ImprimeTotaisGuiaTransitoVetumiCassilandia();
    void ImprimeTotaisGuiaTransitoCorbanda();
    void ImprimeTotaisGuiaTransitoPracamelo();

    // The seal time as "hh:mm" (the time edit's text).
    QString HoraLacre() const;
    // 1 when the forms print the company's own data.
    bool ImprimeDadosEmpresa() const;

private:
    struct LayoutTotais;
    void imprimeTotais(const LayoutTotais& layout);
    void executaConfigurada(const QString& configuracao, const QString& falha);
    void definePagina(bool guia, const QString& rotina);
};

extern TF_Rel_Nota_Avulsa_Certificado_Inspecao* F_Rel_Nota_Avulsa_Certificado_Inspecao;

} // namespace zorva
