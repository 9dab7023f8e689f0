#pragma once
// The fixture of the settlement screen: two companies, three clients' titles (open, overdue,
// of another local company, settled), settlement types of every letter the screen knows, the
// financial parameters with their ledger accounts, a bank account with its history.
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"

#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/ui/DBGrids.h"

#include <gtest/gtest.h>

namespace zorva::test {

// Keys of the fixture's titles.
inline constexpr int kAberto = 101;     // due 25/12/2026, 2% early-payment discount until 20/12, abatement 5,00
inline constexpr int kVencido = 102;    // due 10/03/2026: fine 2%, interest 0,10 a day
inline constexpr int kOutroCliente = 103;
inline constexpr int kOutroLocal = 104;
inline constexpr int kLiquidado = 105;

// Settlement types.
inline constexpr int kAVista = 1;
inline constexpr int kBanco = 2;
inline constexpr int kCancelamento = 3;
inline constexpr int kFolha = 4;
inline constexpr int kLetraInvalida = 5;
inline constexpr int kSemPermissao = 6;

// The rows a query gives, each row's columns as text joined by "|".
QStringList LinhasDe(db::Connection& base, const QString& sql);
// The cells of a grid, row by row, joined by "|".
QStringList CelulasDe(ui::TDBGrid& grade);
// Opens the settlement screen through its entry point, runs the driver on it and checks the
// script ran and the screen is gone.
void NaTelaDeLiquidacao(ScriptedInteraction& script, const std::function<void(FormDriver&, TF_Recebimento_Titulo&)>& conduz);
// A save path with a failure at each of its writes. `acao` runs it on a database and, with
// `ponto` > 0, makes that write fail and leaves the screens as the user would (telling the user
// `mensagens` times); it gives the writes it saw. Run undisturbed on a fresh fixture first, then
// for each write on a fresh fixture: the database as before, the messages, and a retry that
// stores what `guardado` read after the undisturbed run.
void FalhaEmCadaEscrita(ScriptedInteraction& script, const std::function<void(db::Connection&)>& preenche,
                        const std::function<int(db::Connection&, int ponto)>& acao,
                        const std::function<QStringList(db::Connection&)>& guardado, int mensagens, int minimoDeEscritas);

// How a dialog is left without confirming, and leaves nothing behind: its "Cancelar" or its
// close box.
enum class Saida { Cancelar, FecharJanela };
// Leaves the dialog that way.
void Sai(FormDriver& dialogo, Saida saida);
// The name of the case in the test's name.
std::string NomeDaSaida(const ::testing::TestParamInfo<Saida>& caso);

class Recebimento : public ::testing::Test {
public:
    // The keys the open-title list shows, in order.
    static QStringList chavesListadas(TF_Recebimento_Titulo& tela);
    // The text of the open-title list's cell of a title by column title.
    static QString celula(TF_Recebimento_Titulo& tela, int chave, const QString& coluna);
    // Adds titles under "Chave" by typing their keys.
    static void reuneChaves(FormDriver& f, const QList<int>& chaves);
    // Types the settlement type and leaves it.
    static void tipoBaixa(FormDriver& f, int tipo);

    // Fills the fixture's rows into a database.
    static void preenche(db::Connection& base);

protected:
    Recebimento();

    // Opens the screen through its entry point, runs the driver on it and checks the script ran.
    void naTela(const std::function<void(FormDriver&, TF_Recebimento_Titulo&)>& conduz);
    // The rows of a settlement table (ordered columns as text).
    QStringList linhas(const QString& sql);

    ScriptedInteraction script;
    TestDatabase db;
};

} // namespace zorva::test
