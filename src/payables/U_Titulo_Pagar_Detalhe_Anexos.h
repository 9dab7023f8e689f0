#pragma once
// "Título Pagar Detalhe Anexos": files attached to a payable title, stored in the database with
// a description, on the title editor's attachment list. A file is opened by writing it into a
// folder of the editor's own under the temporary folder, named by its stored name reduced to a
// plain file name, and handing it to the desktop's program for it; that folder goes when the
// editor closes.
#include "ServicosTituloPagar.h"

#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

#include <QTemporaryDir>
#include <memory>

namespace zorva {

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(TF_Titulo_Pagar_Detalhe& editor);
    ~TF_Titulo_Pagar_Detalhe_Anexos() override;

    ui::TDBEdit* DBEdit1; // the file's name
    ui::TSpeedButton* btnArquivo;
    ui::TDBMemo* DBMemo1;
    // The file chosen for the attachment being edited; empty when none.
    QString arquivoAnexado;

    void FormShow(QObject* Sender);
    void btnArquivoClick(QObject* Sender);
    void Q_AnexosAfterInsert(db::Dataset& DataSet);
    void Q_AnexosBeforePost(db::Dataset& DataSet);

    void Adiciona();
    void Modifica();
    void Exclui();
    // Writes the attachment (with daNota, of the inbound invoice) into the private folder and
    // opens it; the path written.
    QString AbreArquivo(qint64 idAnexo, bool daNota = false);
    // The private folder's files go (the editor's close).
    void RemoverArquivosTemporarios();

    // The largest file an attachment holds.
    static constexpr qint64 kTamanhoMaximo = 64 * 1024 * 1024;
    // The stored name as a plain file name: no folder, no "..", no characters file names refuse.
    static QString NomeSeguro(const QString& nome);

private:
    db::Dataset& anexos() const;
    db::Dataset& titulo() const;
    void gravaArquivo();
    void gravaTituloInserido();

    TF_Titulo_Pagar_Detalhe& editor_;
    std::unique_ptr<QTemporaryDir> pasta_;
};

// Registers the real attachment screen behind the title editor's seam.
void RegistraAnexosTituloPagar();

} // namespace zorva
