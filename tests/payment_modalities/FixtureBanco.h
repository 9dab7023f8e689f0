#pragma once
// The bank register over a small installation: two banks (237 with an agency and an account, 341
// with nothing), credit and debit bank histories, two financial products (the first linked to
// 237), and 237's default bar-code layout type with two field rows. The list is shown modally and
// driven; its editor and their satellites are reached through it.
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"

#include "payment_modalities/U_Banco.h"
#include "payment_modalities/U_Banco_Detalhe.h"

#include <gtest/gtest.h>
#include <functional>

namespace zorva::banco_test {

class Bancos : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list shown modally; `conduz` drives it and closes it.
    void lista(const std::function<void(test::FormDriver&)>& conduz);
    // The editor on bank `codigo` (Altera), driven by `conduz`, then the list closed.
    void editaBanco(int codigo, const std::function<void(test::FormDriver&)>& conduz);
    // A column of a stored bank.
    QVariant banco(int codigo, const char* coluna);

    test::TestDatabase db;
    test::ScriptedInteraction script;
};

} // namespace zorva::banco_test
