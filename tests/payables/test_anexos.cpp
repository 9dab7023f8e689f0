// Attachments of a payable title: stored with their contents, opened back byte for byte from a
// private folder that goes with the editor, whatever name they were stored under.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

const QByteArray kConteudo = QByteArray("%PDF-1.4\0\x01\x02 nota digitalizada\n", 30);

class Anexos : public FixturePagar {
protected:
    Anexos() { titulo(1, 10); }

    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    // The editor on title 1, on its attachments tab; closed afterwards.
    void naAba(const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::tabAnexos, age);
    }
    void anexo(qint64 id, const QString& nome, const QByteArray& conteudo)
    {
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_ANEXOS"),
                  {{"ID_TITULO_PAGAR_ANEXOS", id}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"NOME_ARQUIVO", nome},
                   {"DESCRICAO", "ANEXO"}, {"ARQUIVO", conteudo}});
    }
    QByteArray guardado(const QString& onde = QStringLiteral("1 = 1"))
    {
        return db.scalar(QStringLiteral("SELECT ARQUIVO FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE ") + onde).toByteArray();
    }
    QTemporaryDir pasta;
};

TEST_F(Anexos, AFileIsStoredAndOpenedBackByteForByte)
{
    const QString origem = arquivo(QStringLiteral("nota 4512.pdf"), kConteudo);
    QString aberto;
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_FALSE(editor.b_modificaAnexo->isEnabled());
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"), [&](FormDriver& d) {
            script.chooseOpenFile(origem);
            d.click(QStringLiteral("btnArquivo"));
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text(), QStringLiteral("nota 4512.pdf"));
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("Nota digitalizada"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_adicionaAnexo"));
        ASSERT_EQ(editor.grdAnexos->RowCount(), 1);
        EXPECT_TRUE(editor.b_modificaAnexo->isEnabled());
        editor.grdAnexos->ClickCellButton(0, 1);
        ASSERT_EQ(script.opened().size(), 1);
        aberto = script.opened().first();
        QFile lido(aberto);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), kConteudo);
        EXPECT_EQ(QFileInfo(aberto).fileName(), QStringLiteral("nota 4512.pdf"));
    });
    EXPECT_EQ(guardado(QStringLiteral("NOME_ARQUIVO = 'nota 4512.pdf' AND DESCRICAO = 'Nota digitalizada'")), kConteudo);
    EXPECT_FALSE(QFileInfo::exists(aberto)) << "the opened copy goes with the editor";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(aberto).path()));
}

TEST_F(Anexos, HostileStoredNamesStayInsideThePrivateFolder)
{
    const QStringList nomes = {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("..\\..\\c.txt"),
                               QStringLiteral(".."), QString(300, QLatin1Char('n')) + QStringLiteral(".pdf")};
    for (int i = 0; i < nomes.size(); ++i)
        anexo(i + 1, nomes[i], QByteArray::number(i));
    QStringList abertos;
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        for (int linha = 0; linha < nomes.size(); ++linha)
            editor.grdAnexos->ClickCellButton(linha, 1);
        abertos = script.opened();
        ASSERT_EQ(abertos.size(), nomes.size());
        const QString pastaPrivada = QFileInfo(abertos.first()).absolutePath();
        for (int i = 0; i < abertos.size(); ++i) {
            const QFileInfo info(abertos[i]);
            EXPECT_EQ(info.absolutePath(), pastaPrivada) << nomes[i].toStdString();
            EXPECT_FALSE(info.fileName().contains(QStringLiteral(".."))) << info.fileName().toStdString();
            EXPECT_LE(info.fileName().size(), 200);
            QFile lido(abertos[i]);
            ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
            EXPECT_EQ(lido.readAll(), QByteArray::number(i));
        }
        EXPECT_TRUE(QFileInfo(abertos[3]).fileName().endsWith(QStringLiteral("anexo")));
        EXPECT_TRUE(abertos[4].endsWith(QStringLiteral(".pdf")));
    });
    for (const QString& aberto : abertos)
        EXPECT_FALSE(QFileInfo::exists(aberto));
}

TEST_F(Anexos, ChangingTheDescriptionKeepsTheContents)
{
    anexo(1, QStringLiteral("recibo.png"), kConteudo);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"), [&](FormDriver& d) {
            auto& descricao = d.find<ui::TDBMemo>(QStringLiteral("DBMemo1"));
            descricao.selectAll();
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("RECIBO ASSINADO"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_modificaAnexo"));
    });
    EXPECT_EQ(guardado(QStringLiteral("DESCRICAO = 'RECIBO ASSINADO'")), kConteudo);
}

struct RecusaAnexo {
    const char* nome;
    qint64 tamanho; // -1: no file chosen
    QString descricao;
    QString mensagem;
    friend void PrintTo(const RecusaAnexo& caso, std::ostream* os) { *os << caso.nome; }
};

class RecusasAnexo : public Anexos, public ::testing::WithParamInterface<RecusaAnexo> {};

TEST_P(RecusasAnexo, RefusesAndStoresNothing)
{
    const RecusaAnexo& caso = GetParam();
    QString origem;
    if (caso.tamanho >= 0) {
        origem = arquivo(QStringLiteral("arquivo.bin"), {});
        QFile(origem).resize(caso.tamanho);
    }
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"), [&](FormDriver& d) {
            if (!origem.isEmpty()) {
                script.chooseOpenFile(origem);
                d.click(QStringLiteral("btnArquivo"));
            }
            if (!caso.descricao.isEmpty())
                d.type(QStringLiteral("DBMemo1"), caso.descricao);
            script.acknowledge(caso.mensagem);
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(d.isOpen());
            script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
            d.close();
        });
        f.click(QStringLiteral("b_adicionaAnexo"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_ANEXOS")), 0);
}

const RecusaAnexo kRecusasAnexo[] = {
    {"sem_arquivo", -1, QStringLiteral("NOTA"),
     QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.")},
    {"sem_descricao", 10, {},
     QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.")},
    {"arquivo_vazio", 0, QStringLiteral("NOTA"),
     QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo anexado está vazio. Por favor verifique.")},
    {"arquivo_grande_demais", TF_Titulo_Pagar_Detalhe_Anexos::kTamanhoMaximo + 1, QStringLiteral("NOTA"),
     QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo anexado é maior que o permitido. Por favor verifique.")},
};

INSTANTIATE_TEST_SUITE_P(Anexo, RecusasAnexo, ::testing::ValuesIn(kRecusasAnexo), test::CaseName());

struct FalhaAnexo {
    const char* nome;
    int ponto;
    friend void PrintTo(const FalhaAnexo& caso, std::ostream* os) { *os << caso.nome; }
};

class FalhasAnexo : public Anexos, public ::testing::WithParamInterface<FalhaAnexo> {};

TEST_P(FalhasAnexo, TheRowAndItsContentsAreStoredTogether)
{
    const FalhaAnexo& caso = GetParam();
    const QString origem = arquivo(QStringLiteral("contrato.docx"), kConteudo);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"), [&](FormDriver& d) {
            script.chooseOpenFile(origem);
            d.click(QStringLiteral("btnArquivo"));
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("CONTRATO"));
            gravaComFalha(d, caso.ponto, [&] {
                EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text(), QStringLiteral("contrato.docx"));
            });
        });
        f.click(QStringLiteral("b_adicionaAnexo"));
    });
    EXPECT_EQ(guardado(QStringLiteral("NOME_ARQUIVO = 'contrato.docx' AND DESCRICAO = 'CONTRATO'")), kConteudo);
}

const FalhaAnexo kFalhasAnexo[] = {{"na_linha", 1}, {"no_conteudo", 2}};

INSTANTIATE_TEST_SUITE_P(Pontos, FalhasAnexo, ::testing::ValuesIn(kFalhasAnexo), test::CaseName());

} // namespace
} // namespace zorva::pagar_test
