#pragma once
// A small installation for the payables screens: two companies the user may see and one the
// user may not, two species of the user's, suppliers in each state, and helpers that put
// payable titles in place and open the list and its editor the way a user would.
#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::pagar_test {

// Suppliers of the fixture.
inline constexpr qint64 kFornecedor = 10;          // active
inline constexpr qint64 kFornecedorBloqueado = 11; // payments blocked
inline constexpr qint64 kFornecedorInativo = 12;   // situation "I"
inline constexpr qint64 kFavorecido = 13;          // favoured party of an account of kFornecedor
inline constexpr qint64 kOutroFornecedor = 14;
inline constexpr int kEmpresaProibida = 3;

// A row of the cost split typed in its dialog and refused with `mensagem`.
struct RecusaLinhaCusto {
    const char* nome;
    const char* empenho;
    const char* objeto;
    bool naSaida; // refused when the field is left, before the save
    QString mensagem;
    friend void PrintTo(const RecusaLinhaCusto& caso, std::ostream* os) { *os << caso.nome; }
};

class FixturePagar : public ::testing::Test {
protected:
    FixturePagar();
    ~FixturePagar() override;

    // A title of company 1 and supplier kFornecedor, due `vence` days from today, with `extra`
    // laid over it.
    void titulo(qint64 chave, int vence, const test::Values& extra = {});
    // Today at midnight, as the list's criteria see it.
    static QDateTime hoje(int dias = 0);

    // The list, shown (its first search done).
    TF_Titulo_Pagar& mostraLista();
    // The list created but never shown, with its query opened on every title.
    TF_Titulo_Pagar& listaOculta();
    // The keys the list shows, in its order.
    QList<qint64> chaves() const;
    // Moves the list onto a title.
    void posiciona(qint64 chave);
    // The editor on a title of the shown list, on one of its tabs; `age` acts there and the
    // editor is closed afterwards.
    void editaNaAba(qint64 chave, ui::TTabSheet* TF_Titulo_Pagar_Detalhe::*aba,
                    const std::function<void(test::FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age);

    // The cost-split dialog `d` given the row of `caso`, which it refuses; left without saving.
    void recusaLinhaCusto(test::FormDriver& d, const RecusaLinhaCusto& caso);

    // The user clicks the tab of the page (the page control's OnChange runs).
    static void clicaAba(ui::TTabSheet* aba);

    // A dialog's save with the write `ponto` failing: the database unchanged, one message, the
    // dialog open with `confereTela` still true; then the save again, undisturbed.
    void gravaComFalha(test::FormDriver& dialogo, int ponto, const std::function<void()>& confereTela);

    test::ScriptedInteraction script;
    test::TestDatabase db;
    std::unique_ptr<TF_Titulo_Pagar> lista;
};

} // namespace zorva::pagar_test
