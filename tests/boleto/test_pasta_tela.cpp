// The private folder a screen hands boleto files to the desktop in: the user's own, one per
// window, removed when the window closes (a later file gets a new one) or is destroyed.
#include "ArquivoEntregue.h"

#include "boleto/PastaTela.h"

#include "platform/ui/Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zorva::boleto_test {
namespace {

QString grava(const QString& pasta)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("boleto.pdf"));
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("%PDF-1.4\n");
    return caminho;
}

TEST(PastaTela, UmaPastaDoUsuarioPorJanelaApagadaAoFechar)
{
    auto* tela = new ui::TForm(nullptr, QStringLiteral("F_Tela"));
    auto* campo = new QWidget(tela);
    ui::TForm outra(nullptr, QStringLiteral("F_Outra"));

    const QString pasta = PastaPrivadaTela(campo);
    EXPECT_EQ(PastaPrivadaTela(tela), pasta) << "the window's controls share its folder";
    EXPECT_NE(PastaPrivadaTela(&outra), pasta);
    const QString arquivo = grava(pasta);
    EXPECT_TRUE(entregue(arquivo).pastaPrivada) << arquivo.toStdString();

    tela->Close();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_FALSE(QFileInfo::exists(pasta));

    const QString nova = PastaPrivadaTela(tela);
    EXPECT_NE(nova, pasta) << "a file after the close gets a folder of its own";
    const QString depois = grava(nova);
    delete tela;
    EXPECT_FALSE(QFileInfo::exists(depois));
    EXPECT_FALSE(QFileInfo::exists(nova));
}

// A window's own close handler still runs, before the folder goes.
TEST(PastaTela, FechamentoDaJanelaContinuaOSeu)
{
    ui::TForm tela(nullptr, QStringLiteral("F_Tela"));
    QString vistoAoFechar;
    tela.OnClose = [&](QObject*, ui::TCloseAction&) { vistoAoFechar = QDir(PastaPrivadaTela(&tela)).filePath(QStringLiteral("x")); };
    const QString arquivo = grava(PastaPrivadaTela(&tela));
    tela.Close();
    EXPECT_FALSE(vistoAoFechar.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}

TEST(PastaTela, SemTelaUmaPastaDoPrograma)
{
    const QString pasta = PastaPrivadaTela(nullptr);
    EXPECT_EQ(PastaPrivadaTela(nullptr), pasta);
    const QString arquivo = grava(pasta);
    EXPECT_TRUE(entregue(arquivo).pastaPrivada) << arquivo.toStdString();
    QFile::remove(arquivo);
}

} // namespace
} // namespace zorva::boleto_test
