// A CT-e out of typing (released, authorised, cancelled) opens with every data control of every
// page disabled, and the editor stores nothing for it; back in typing the controls open again.
#include "test_editor_fixture.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace zorva::cte_test {
namespace {

// What a user types in or chooses with; the grids only show rows.
bool controleDeDado(QWidget* w)
{
    // The walk starts at the widget itself and goes up through its parents, so a grid and also an
    // input placed inside one are left out.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return false;
    // The Qt classes after DataAware also catch inputs that are not bound to a column.
    return dynamic_cast<ui::DataAware*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w)
           || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
}

// A control without an object name is listed by its class name, so that it still shows in the
// failure text.
QStringList nomes(const QList<QWidget*>& controles)
{
    QStringList n;
    for (QWidget* w : controles)
        n << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return n;
}

class Trava : public Editor {
protected:
    // Every stored column of the CT-e, for comparison.
    QVariantList linha(qint64 id)
    {
        // Values come in the table's column order, so two readings compare position by position.
        // An id without a row gives an empty list.
        db::Query q(db, QStringLiteral("SELECT * FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        QVariantList valores;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                valores << q.value(i);
        return valores;
    }
};

TEST_F(Trava, ACteOutOfTypingTakesNoKeyPressAndStoresNothing)
{
    struct Caso {
        const char* nome;
        Values colunas;
    };
    // FECHADO is 1 in each case; the cancelled and authorised ones differ by SITUACAO.
    const Caso casos[] = {
        {"released", {{"FECHADO", 1}}},
        {"authorised", {{"FECHADO", 1}, {"SITUACAO", "A"}, {"NUMERO_PROTOCOLO", "142250000012345"}}},
        {"cancelled", {{"FECHADO", 1}, {"SITUACAO", "C"}}},
    };
    qint64 id = 9100;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The id grows before use, so the cases work on CT-es 9101, 9102 and 9103 and do not
        // disturb each other.
        cte(++id, caso.colunas);
        const QVariantList antes = linha(id);
        altera(id, [&](FormDriver& f, TF_CteDetalhe& e) {
            QList<QWidget*> abertos;
            int controles = 0;
            for (QWidget* w : e.findChildren<QWidget*>()) {
                if (!controleDeDado(w))
                    continue;
                ++controles;
                if (w->isEnabled())
                    abertos << w;
                // The keys go to enabled and disabled controls alike; whether any of them reached
                // the CT-e's row shows in the comparison after the editor closes.
                QTest::keyClicks(w, QStringLiteral("9x"));
            }
            // Guards the next check: with few or no controls found, the list of open ones would be
            // empty and prove nothing.
            EXPECT_GT(controles, 100);
            EXPECT_TRUE(abertos.isEmpty()) << nomes(abertos).join(u',').toStdString();
            EXPECT_FALSE(e.dbmObservacoesGerais->isEnabled());
            EXPECT_FALSE(e.dbeChaveAcesso->isEnabled());
            // Even a change that reaches the observations some other way is not stored.
            console->Q_Observacoes->FieldByName(QStringLiteral("OBSERVACOES_GERAIS"))
                .SetValue(QStringLiteral("alterado depois de liberado"));
            // Scripted ahead of the click, because saving is answered with this refusal.
            script.answer(ui::mrOk, QStringLiteral("Atenção! Operação não permitida, o CTe não está em digitação!"));
            f.click(QStringLiteral("B_Grava"));
            f.click(QStringLiteral("B_Sair"));
        });
        EXPECT_EQ(linha(id), antes);
    }
}

TEST_F(Trava, BackInTypingTheControlsOpenAgain)
{
    cte(9201, {{"FECHADO", 1}});
    altera(9201, [&](FormDriver& f, TF_CteDetalhe& e) {
        EXPECT_FALSE(e.dbmObservacoesGerais->isEnabled());
        EXPECT_FALSE(e.edtRota->isEnabled());
        // Clicked on a released CT-e, this button takes FECHADO from 1 back to 0. The controls
        // have to open in the same editor, without closing and reopening it.
        f.click(QStringLiteral("b_Fechar"));
        EXPECT_EQ(gravado(9201, "FECHADO").toInt(), 0);
        EXPECT_TRUE(e.dbmObservacoesGerais->isEnabled());
        EXPECT_TRUE(e.edtRota->isEnabled());
        f.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::cte_test
