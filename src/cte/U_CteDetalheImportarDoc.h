#pragma once
// "CTe Importar Chave Acesso": reads the NF-e (model 55) XML files of a folder and its
// sub-folders and attaches their access keys to the CT-e the document editor has open, written
// at once, key by key. Optionally only the invoices of a range of numbers are taken; a summary
// lists the numbers of the range not found and the keys another live CT-e already carries.
//
//     ImportarChavesAcessoXML({campoCte, Q_CteDocumentosNFe});
#include "DialogosCte.h"

#include "shell/NumEdit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/xml/Xml.h"

#include <memory>

namespace zorva {

// What the import reads of the document editor.
struct EditorImportacaoNFe {
    // ID_CTE and TIPO_CTE of the CT-e.
    CampoCte Cte;
    // The editor's NF-e list, re-opened after a run.
    db::Dataset* Q_CteDocumentosNFe = nullptr;
};

// The text of the first element of that name (any letter case) below the root element, depth
// first; "Tag não localizada" when there is none.
QString ValorTagXml(const pugi::xml_node& raiz, const QString& tag);

class TF_CteDetalheImportarDoc : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_CteDetalheImportarDoc(EditorImportacaoNFe editor);
    ~TF_CteDetalheImportarDoc() override;

    ui::TCheckBox* chkNumeroNota;
    TNumEdit* edtNumeroInicial;
    TNumEdit* edtNumeroFinal;
    ui::TEdit* edtCaminho;
    ui::TSpeedButton* btnCaminho;
    ui::TProgressBar* pbProgresso;
    ui::TLabel* lblProgresso;

    // The files of a run, full names; exists only while a run goes on.
    std::unique_ptr<QStringList> ListaArquivosXML;

    void FormShow(QObject* Sender);
    // Runs the import.
    void B_GravaClick(QObject* Sender);
    void chkNumeroNotaClick(QObject* Sender);
    // The folder of a chosen .xml file becomes the folder to read.
    void btnCaminhoClick(QObject* Sender);
    void edtCaminhoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // Lists the .xml files of the folder (of its sub-folders too when recursive) into
    // ListaArquivosXML, moving the gauge.
    void CarregarListaArquivosXML(const QString& pasta, bool recursivo);
    // Reads each listed file, attaches the keys of the model-55 invoices in the range, and
    // shows the summary.
    void ProcessarArquivosXML();
    // Text of the first element of that name (case ignored) below the root's children of the
    // loaded file; "Tag não localizada" when there is none.
    QString ValorTag(const QString& tag) const;
    // True without a range; else true when the digits of the number lie within it.
    bool NumeroNotaNoIntervalo(const QString& numero) const;
    // True for a CT-e other than a normal one; for a normal one, true when no CT-e that is not
    // cancelled carries the key.
    bool ChaveNaoImportada(const QString& chave) const;
    // Writes the key on the CT-e at once. A failure is told and ends the run.
    void InserirChaveAcesso(const QString& chave);

private:
    struct Resultado;
    void habilitaIntervalo();
    void limpaProgresso();
    void adicionaPasta(const QString& pasta, bool recursivo);
    void processaArquivo(const QString& arquivo, Resultado& resultado);
    void mostraResumo(const Resultado& resultado);
    void mostraDivergencias(const QStringList& linhas);
    qint64 numeroInicial() const;
    qint64 numeroFinal() const;

    EditorImportacaoNFe editor_;
    xml::Document XMLDocument;
};

// The editor's import button: the dialog shown modally and freed, then the NF-e list re-opened,
// also when the import failed.
void ImportarChavesAcessoXML(const EditorImportacaoNFe& editor);

} // namespace zorva
