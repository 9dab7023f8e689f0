// The base forms open centred on the screen, whatever children they were given first.
#include "shell/C_Form5.h"
#include "shell/C_Global_Form5.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorva {
namespace {

TEST(FormPlace, BaseFormsOpenCentredAlsoWithChildrenMadeBeforeTheFrame)
{
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* nome;
        std::function<ui::TForm*()> cria;
    };
    const Caso casos[] = {
        {"global form", [] { return new TF_Global_Form5; }},
        {"single form", [] { return new TF_Single_Form5; }},
        {"form whose children come before its frame", [] {
             auto* form = new ui::TForm(nullptr, "F_Teste");
             new QObject(form);
             new ui::TPanel(form, "Panel1");
             SetFormFrame(*form, FormBorder::Single, false, false);
             return form;
         }},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<ui::TForm> form(c.cria());
        form->resize(400, 300);
        form->move(0, 0);
        form->Show();
        EXPECT_LE((form->frameGeometry().center() - tela.center()).manhattanLength(), 2) << c.nome;
    }
}

} // namespace
} // namespace zorva
