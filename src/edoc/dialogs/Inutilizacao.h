#pragma once
// Voiding of document numbers at the manager server, what the CT-e dialog (TF_Inutilizacao_CTe)
// and the NF-e / NFS-e dialog (TF_Inutilizacao_eDoc) share: the checks of the typed range, the
// settings of the request, the manager's confirmation, and the record of each voiding.
//
// A voiding is recorded in two steps so that one the authority confirmed is never lost: the row
// is stored without a protocol before the request, and the protocol is written into it once the
// server confirmed. A refused request, or one that never reached the server, removes the row
// again; a request whose answer was lost keeps it, pending, since the authority may have voided
// the range: a later attempt at the same range that is confirmed, or refused as already voided,
// settles it. A protocol that cannot be written is shown to the user (the row stays, without it).
#include "edoc/manager/ManagerEDoc.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "shell/C_DetailGrid5.h"

#include <QGridLayout>
#include <memory>

#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorva {

// The manager screen's voiding command: the CT-e dialog, or the NF-e dialog for tipo 0 and the
// NFS-e dialog for tipo 1; each shown modally and released.
void abrirInutilizacaoCTe(QWidget* owner);
void abrirInutilizacaoEDoc(QWidget* owner, int tipo);

// Shows a dialog of the manager modally under its global, which is emptied when it closes.
template <class Dialogo>
void mostrarDialogo(Dialogo*& global, std::unique_ptr<Dialogo> dialogo)
{
    global = dialogo.get();
    try {
        dialogo->ShowModal();
    } catch (...) {
        global = nullptr;
        throw;
    }
    global = nullptr;
}

namespace inutilizacao {

// The frame of both dialogs: no "&Novo", the save button "&Inutilizar".
void prepararBarra(TF_DetailGrid5& dialogo);
// "Deseja realmente Inutilizar essa faixa de numeração?"
bool confirmaInutilizacao();
// The edits of the typed range (DBEdit1 to DBEdit4: series, first and last number, motive)
// under their captions, from row `linha` of the panel's grid.
struct CamposFaixa {
    ui::TDBEdit* serie;
    ui::TDBEdit* inicial;
    ui::TDBEdit* final_;
    ui::TDBEdit* motivo;
};
CamposFaixa criarCamposFaixa(QWidget* painel, QGridLayout& grade, int linha, db::DataSource* fonte);
// The read-only list of the recorded voidings, with "Operação" when asked.
ui::TDBGrid* criarLista(QWidget* dono, db::DataSource* fonte, bool operacao);

// The typed range, in the dialogs' order: first number, last number, series, `emitente` (the
// CT-e's issuer check; empty for the others), first not above last, motive of 15 characters or
// more. A failure shows its message and aborts (ui::Abort).
void validarFaixa(const db::Dataset& linha, const QString& motivo, const std::function<void()>& emitente = {});

// The server confirmed: "|102|" and neither "EXCEPTION" (in capitals) nor "REJEICAO" /
// "Rejeição" (any case).
bool confirmada(const QString& retorno);
// The cause of a refusal: the answer without what comes up to its first comma and, again, up to
// the next one.
QString causaRecusa(const QString& retorno);
// Raises the cause of an answer that is not a confirmation.
void validaException(const QString& retorno);

struct RetornoInutilizacao {
    QString protocolo;
    QString mensagem;
};
// Both readings trim the answer and turn "|" and ";" into blanks; the protocol is the first word.
// The CT-e's message is what follows the status word after it; the NF-e's, what follows the
// first comma after the protocol.
RetornoInutilizacao lerRetornoCTe(const QString& retorno);
RetornoInutilizacao lerRetornoEDoc(const QString& retorno);

// The company's manager settings with the two-digit year of the database's clock; `sql` gives
// the columns ano, edoc_usuario, edoc_host, edoc_porta, edoc_grupo, edoc_senha and cnpj. An
// empty result is nullopt; a year that is not two digits is an error.
struct Configuracao {
    ParametrosManager parametros;
    int ano = 0;
};
std::optional<Configuracao> lerConfiguracao(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);

// One voiding's record and exchange.
struct Pedido {
    QString tabela;      // "ZORVA_FIS.CTE_INUTILIZACAO"
    QString chave;       // its key column
    QVariant id;
    QString sequencia; // of the key: a new id when a pending attempt already holds `id`
    std::vector<std::pair<QString, QVariant>> colunas; // the typed values, by column
    std::function<QString()> enviar;                   // posts and returns the answer
    std::function<RetornoInutilizacao(const QString&)> ler;
};

// The protocol of a confirmed voiding could not be stored.
class ErroRegistro : public std::runtime_error {
public:
    ErroRegistro(const QString& protocolo, const QString& causa);
    QString protocolo;
};

// The server's refusal says the range is voided already.
bool jaInutilizada(const QString& retorno);

// Stores the row, asks the server, checks and reads the answer, stores the protocol. Any failure
// before the confirmation leaves the table as it was and propagates, except a lost answer, which
// keeps the row pending; a failure after it raises ErroRegistro.
RetornoInutilizacao registrar(const Pedido& pedido);

// "Problemas ao inutilizar faixa de numeração!" and the cause on a second line.
void exibirFalha(const std::exception& e);

} // namespace inutilizacao
} // namespace zorva
