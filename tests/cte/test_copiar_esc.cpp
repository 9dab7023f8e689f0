// Esc leaves the copy dialog even while its CT-e box holds a number the box refuses: the box's
// check runs when the user moves on, not when the user gives up.
#include "test_copiar_fixture.h"

namespace zorva::cte_test {
namespace {

TEST_F(Copia, EscLeavesTheDialogWithARefusedNumberInItsBox)
{
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    script.acknowledge(QStringLiteral("CTe inválido ou não cadastrado."));
    f.type(QStringLiteral("edtCTe"), QStringLiteral("99999"));
    ASSERT_FALSE(f.focus(QStringLiteral("chkCategoria")));
    ASSERT_EQ(focado(), QStringLiteral("edtCTe"));
    const std::size_t avisos = script.prompts().size();

    f.pressKey(Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible()) << "closed at the first Esc";
    EXPECT_EQ(script.prompts().size(), avisos) << "the box's warning is not shown again";
}

} // namespace
} // namespace zorva::cte_test
