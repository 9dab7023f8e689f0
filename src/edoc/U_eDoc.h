#pragma once
// The electronic-document manager screen "Gerenciador e-Doc" (TF_eDoc): it takes the documents
// another screen hands over through the key list, turns each into the TX2 text of the manager
// server, posts it and reads the server's answers back into the document rows.
//
// This unit holds what every operation of the screen shares: the connection to the manager
// (configurarParametrosEDoc, ServerURL, the Cookie line inside IdHTTP1), the exception checks of
// an answer, the log panel RichProgresso, the automatic-numbering question, the active page's
// list query, the button switch and the page tests, the server clock; and the CT-e's TX2 layout
// (U_eDocCTeTX2.cpp). The pages' grids and the command handlers come with the screen itself.
#include "DocumentoNFe.h"
#include "DocumentoTX2.h"
#include "ManagerEDoc.h"
#include "RetornoManager.h"
#include "shell/C_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"

#include <QDateTime>
#include <functional>

namespace zorva {

class TF_eDoc : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_eDoc(QWidget* owner = nullptr);
    ~TF_eDoc() override;

    // Pages, one per document kind; the list query of each.
    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheetNFe;
    ui::TTabSheet* TabSheetCTe;
    ui::TTabSheet* TabSheetNFSe;
    ui::TTabSheet* TabSheetMDFe;
    ui::TTabSheet* TabSheetRomaneio;
    ui::TTabSheet* TabSheetViagem;
    ui::TTabSheet* TabSheetOrdemCompra;
    db::Dataset* Q_NFe;
    db::Dataset* Q_Cte;
    db::Dataset* Q_NFSe;
    db::Dataset* Q_MDFe;
    db::Dataset* Q_Romaneio;
    db::Dataset* Q_Viagem;
    db::Dataset* Q_OrdemCompra;

    // Command buttons.
    ui::TSpeedButton* btnEnvia;
    ui::TSpeedButton* btnResolve;
    ui::TSpeedButton* btnCancela;
    ui::TSpeedButton* btnImprime;
    ui::TSpeedButton* btnPreview;
    ui::TSpeedButton* btnReenvia;
    ui::TSpeedButton* btnExporta;
    ui::TSpeedButton* btnInutiliza;
    ui::TSpeedButton* btnEncerra;
    ui::TSpeedButton* btnAtualizaStatus;
    ui::TSpeedButton* btnObservacoesRomaneio;
    ui::TSpeedButton* btnDocumentos;
    ui::TSpeedButton* btnTermoCompromisso;
    ui::TSpeedButton* btnObservacoesCompraGado;
    ui::TSpeedButton* btnComprovante;

    ui::TRichEdit* RichProgresso;

    // The manager settings of the company of the active page's current row (codigo_empresa).
    db::Dataset* Q_Parametros;
    // CT-e layout queries (parameter id_cte).
    db::Dataset* Q_TagsCTe;
    db::Dataset* Q_TagsCTeInfNFe;
    db::Dataset* Q_TagsCTeInfOutros;
    db::Dataset* Q_TagsCTeCompPrest;
    db::Dataset* Q_TagsCTeCarga;
    db::Dataset* Q_TagsCTeSeguro;
    db::Dataset* Q_CTeDocAnteeriorEmissor;
    db::Dataset* Q_CteDocAnterior;
    db::Dataset* Q_TagsCTeDocMultimodal;
    db::Dataset* Q_TagsCTeComplemento;
    db::Dataset* Q_TagsCTeComplementoCompPrest;
    db::Dataset* Q_TagsCTeValePedagio;
    db::Dataset* Q_TagsCTeVeiculos;
    db::Dataset* Q_TagsCTeMotoristas;
    db::Dataset* Q_EnvEmail;

    // The connection: IdHTTP1 carries the address, the Cookie line and the time-outs.
    ManagerEDoc IdHTTP1;
    QString ServerURL;
    QString delimitador;

    // Reads the company's manager settings and configures the connection; a missing setting or
    // any failure is shown in an error box and the members keep their earlier values. cnpj: the
    // CNPJ of the Cookie when not null (an MDF-e of another issuer).
    void configurarParametrosEDoc(const QVariant& cnpj = QVariant());

    // Raises the error of an exception answer ("EXCEPTION" in any case): its class, a blank and
    // its message.
    void validaException(const QString& retorno) const;
    bool validaExceptionSemRetornarExcecao(const QString& retorno) const;

    // A line of the log panel: bold in its colour when not black. With CODIGO_PAIS_EMPRESA 5860 a
    // failure line (red) is also shown in a warning box.
    void exibirLog(const QString& texto, ui::TColor cor = ui::clBlack);

    // NumeroAutomatico of the manager's configuration of a document kind ("NFCE", "NFE", "MDFE",
    // "CTE"); empty for any other kind or when absent.
    QString consultarNumeracaoAutomatica(const QString& documento);

    db::Dataset* retornarQueryAtiva() const;
    void habilitarBotoes(bool habilitar, bool manterAuxiliares = false);
    bool verificaPaginaCTe() const;
    bool verificaPaginaNFSe() const;
    bool verificaPaginaMDFe() const;
    PaginaRetorno paginaRetorno() const;

    // The temporary folder, with its trailing separator.
    QString GetNomeDiretorioTemp() const;
    // The database server's clock (the host's data module is not ours: the module's connection
    // asks the same server). fDataServidor wraps any failure in "Erro ao buscar a Data Servidor".
    QDateTime fDataServidor() const;
    QDateTime ServerDate() const;

    // Description of a state letter (zorva_nfe.descricao_situacao).
    QString buscarDescricaoSituacao(const QString& situacao) const;
    LeitorRetornoManager leitorRetorno() const;
    // Consult of one CT-e by key; the answer is checked whole before it is split.
    TRetornoManager consultarCTePorChave(const QString& chave, double id);
    // The consult by key of the page in view: MDF-e, CT-e, else NF-e.
    TRetornoManager consultarDocumentoPorChave(const QString& chave, double id);
    // The answer routines of the page in view (RetornoManager.h).
    TRetornoManager interpretarRetornoManager(const QString& linha, double id) const;
    TRetornoManager processarRetornoManager(double id, const QString& chave, bool consultarNovamente,
                                            const QString& descricaoFormaEmissao, const QString& linha);

    // CT-e TX2 layout (U_eDocCTeTX2.cpp).
    void gerarTX2CTe(TCTe& cte);
    bool validarTagsCTe(const QString& numero, int id);
    static bool validarUF(const QString& uf);
    // The CSRT hash of a CT-e: Base64 of the SHA-1 of the CSRT code followed by the access key.
    static QString calcularHashCSRT(const QString& codigoCSRT, const QString& chave);

    // NF-e TX2 layout (U_eDocNFeTX2.cpp, U_eDocNFeReferenciadas.cpp, U_eDocNFeItens.cpp). The
    // layout's queries are children of the screen made on first use, named after their groups.
    void gerarTX2NFe(TNFe& nfe);
    void validarCategoriaNotaEntrada(int idNota);
    void gerarTagsNotasReferenciadasNFe(QStringList& texto, int idNota);
    void gerarTagsCobrancaNFe(QStringList& texto, int idNota);
    void gerarTagsItensNFe(QStringList& texto, int idNota);
    void gerarTagsDetalheExportacaoItem(QStringList& texto, const QVariant& idItem);
    void gerarTagsPagamentoNFe(QStringList& texto, int idNota);
    void gerarTagsEmailNFe(QStringList& texto, int idNota);
    db::Dataset* consultaNFe(const QString& nome);
    // One-value look-ups of the NF-e: its model code ("55" when none), company, kind (0 entry,
    // 1 exit), and the sales intermediary of its category.
    QString buscarModeloDocumentoNFe(int idNota);
    QVariant buscarEmpresaNFe(int idNota);
    int buscarTipoDocumentoNFe(int idNota);
    QVariant buscarCnpjIntermediador(int idNota);
    QVariant buscarPerfilIntermediador(int idNota);
    // The environment letter of lblAmbiente ("P" when there is no caption).
    QString letraAmbienteEDoc() const;
    // DATA_VIGENCIA of the note's version; 30/12/1899 when the database gives none.
    QDateTime buscarDataVigenciaNotaTecnica(const QString& nota, const QString& modelo, const QString& ambiente,
                                            double versao, const QVariant& empresa);
    // Technical notes of an MDF-e (ZORVA_FIS.MDFE), on the database's clock.
    bool buscarEmpresaModeloMDFe(double idMdfe, double& empresa, QString& modelo);
    QDateTime buscarVigenciaNotaTecnicaMDFe(const QString& nota, double versao, double idMdfe);
    bool notaTecnicaVigenteMDFe(const QString& nota, double versao, double idMdfe);
    bool notaTecnica2021001VigenteMDFe(double idMdfe);
    // Helpers of the NF-e layout: one value of the NF-e's rows (parameter :id), the printer
    // preference, a group written from a query's first row, the NF-e back to typing.
    QVariant buscarCampoNFe(int idNota, const QString& sql);
    QVariant impressoraEDoc() const;
    void gerarTagsPrimeiraLinhaNFe(QStringList& texto, const QString& consulta, int idNota);
    void voltarNFeParaDigitacao(int idNota);

private:
    TRetornoManager consultarPorChave(const RequisicaoManager& requisicao, int campos, double id);
    void CriaControles();
    void CriaConsultasCTe();
};

// The one manager screen, while it exists (the dialogs of the manager read it).
extern TF_eDoc* F_eDoc;

// The CSRT code of the technical responsible, read from ZORVA_CSRT_CODIGO; empty when unset.
QString codigoCSRT();

} // namespace zorva
