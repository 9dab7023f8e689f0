// The title editor's save: a new title typed through the controls is stored by the list's write
// rules; each refusal of the row's rules shows its message and stores nothing.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "platform/text/Format.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

// Closing the editor with unsaved values raises this question. The tests queue the mrNo answer
// before calling f.close(), because the question comes up while the close is still running.
const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// Dates are counted from today, so the cases hold on whatever day they run: data(20) is twenty
// days ahead and data(-1) is yesterday.
QString data(int dias)
{
    return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(QDate::currentDate().addDays(dias), QTime()));
}

// The fields of a new title as a user types them.
struct Digitacao {
    QString numero = QStringLiteral("NF-900");
    QString fornecedor = QString::number(kFornecedor);
    // The first test looks this date up as TRUNC(SYSDATE) + 20, so the machine running the tests
    // and the database must agree on the current day.
    QString vencimento = data(20);
    // Brazilian notation, with a point for thousands and a comma for decimals; it must reach the
    // table as 1234.56.
    QString valor = QStringLiteral("1.234,56");
};

// DBDateEdit2 and DBDateEdit3 both get the due date. Fields not typed here keep their defaults,
// and a test that needs another value in one of them types it after this call.
void preenche(FormDriver& f, const Digitacao& d)
{
    f.type(QStringLiteral("DBEdit1"), d.numero);
    f.type(QStringLiteral("DBEdit2"), d.fornecedor);
    f.type(QStringLiteral("DBDateEdit2"), d.vencimento);
    f.type(QStringLiteral("DBDateEdit3"), d.vencimento);
    f.type(QStringLiteral("DBEdit7"), d.valor);
}

class GravacaoEditor : public FixturePagar {
protected:
    // A new title through the list's "Novo": `age` drives the editor, which it must close.
    void novo(const std::function<void(FormDriver&)>& age)
    {
        // A list the test has already opened is reused. The handler has to be registered before
        // the click, since the click runs the modal editor and returns after it has closed.
        TF_Titulo_Pagar& tela = lista ? *lista : mostraLista();
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), age);
        tela.B_Novo->Click();
        EXPECT_TRUE(script.scriptDone());
    }
    // Counts without a filter, so a refusal test can expect 0 only while no title has been
    // inserted beforehand.
    int titulos() { return db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")); }
};

TEST_F(GravacaoEditor, ANewTitleIsStoredWithTheListsWriteRules)
{
    novo([&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        // Read before anything is typed, so origin D and the species DUPLICATA are what a new row
        // starts with.
        EXPECT_EQ(editor.RG_Origem->Value(), QStringLiteral("D"));
        EXPECT_EQ(editor.DBText3->Caption(), QStringLiteral("DUPLICATA"));
        preenche(f, Digitacao{});
        EXPECT_EQ(editor.DBText4->Caption(), QStringLiteral("FORNECEDOR ALFA"));
        f.click(QStringLiteral("B_Grava"));
    });
    // The filter joins typed values with others that nobody typed: the '.' bank number, the zero
    // charges, discount type 'P', payment mode '00', the creating user and today's emission date.
    // One wrong column is enough to turn the count from 1 to 0.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                       QStringLiteral("SEQUENCIAL_TITULO_PAGAR = 1 AND CODIGO_EMPRESA = 1 AND CODIGO_EMPRESA_LOCAL = 1"
                                      " AND NUMERO_TITULO = 'NF-900' AND NUMERO_TITULO_BANCO = '.' AND ORIGEM = 'D'"
                                      " AND SEQUENCIAL_ESPECIE_TITULO = 2 AND CODIGO_FORNECEDOR = 10 AND VALOR = 1234.56"
                                      " AND MULTA = 0 AND MORA_DIARIA = 0 AND ABATIMENTO = 0 AND DESPESAS = 0"
                                      " AND TIPO_DESCONTO = 'P' AND MODALIDADE_PAGAMENTO = '00' AND USUARIO_CRIACAO = 'DEMO'"
                                      " AND DATA_VENCIMENTO = TRUNC(SYSDATE) + 20 AND DATA_EMISSAO = TRUNC(SYSDATE)")),
              1);
    // The editor counts as a prompt itself, so a size of 1 means no message box came up while
    // typing or saving.
    EXPECT_EQ(script.prompts().size(), 1u) << "only the editor was shown";
}

struct Recusa {
    const char* nome;
    // Spoils one typed value; left empty when the typing is valid and the refusal comes from the
    // database's contents.
    std::function<void(Digitacao&)> muda;
    // Runs before the list and the editor open, so they meet the changed data; left empty when the
    // fixture's data is enough. Both functions are tested before use because calling an empty
    // std::function throws.
    std::function<void(test::TestDatabase&)> prepara;
    QString mensagem;
};

class RecusasGravacao : public GravacaoEditor, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RecusasGravacao, RefusesWithItsMessageAndStoresNothing)
{
    const Recusa& caso = GetParam();
    if (caso.prepara)
        caso.prepara(db);
    Digitacao d;
    if (caso.muda)
        caso.muda(d);
    novo([&](FormDriver& f) {
        preenche(f, d);
        // Queued after the typing and just before the click, so the message is expected from the
        // save and not from leaving a field.
        script.acknowledge(caso.mensagem);
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text(), d.numero) << "the edits stay on screen";
        // Answering no drops the edits, so the count of 0 below covers the refused save and the
        // closing as well.
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(titulos(), 0);
}

// Each row breaks one rule and leaves the rest valid, so its message can only come from that rule.
// An unknown supplier and an inactive one share the same text.
const Recusa kRecusas[] = {
    {"sem_numero", [](Digitacao& d) { d.numero.clear(); }, {}, QStringLiteral("Numero do Titulo Precisa Ser Preenchido !")},
    {"fornecedor_inexistente", [](Digitacao& d) { d.fornecedor = QStringLiteral("999"); }, {},
     QStringLiteral("Fornecedor inexistente ou inativo!")},
    {"fornecedor_inativo", [](Digitacao& d) { d.fornecedor = QString::number(kFornecedorInativo); }, {},
     QStringLiteral("Fornecedor inexistente ou inativo!")},
    {"especie_nao_permitida", {},
     [](test::TestDatabase& db) { db.exec(QStringLiteral("DELETE ZORVA_FIN.ESPECIE_TITULO_USUARIO")); },
     QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!")},
    {"vencimento_antes_do_prazo_minimo", [](Digitacao& d) { d.vencimento = data(-1); },
     [](test::TestDatabase& db) {
         // The minimum of 1 day set here is the number quoted in the message; yesterday's due
         // date, at -1 day, falls short of it.
         db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"DIAS_MINIMO_VENCIMENTO", 1}});
     },
     QStringLiteral("O prazo de vencimento deve ser maior que 1 dias!")},
    {"local_de_cobranca_nao_permitido", {},
     [](test::TestDatabase& db) {
         // Nothing is typed for the place of collection: the forbidden company comes from this
         // parameter as the new title's default.
         db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"),
                     {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL_TIT_PAGAR", kEmpresaProibida}});
     },
     QStringLiteral("Local de Cobrança não permitido para este usuário! ")},
};

// The last argument names the tests; googletest requires those names to be unique and made of
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Titulo, RecusasGravacao, ::testing::ValuesIn(kRecusas), test::CaseName());

struct FornecedorRecusado {
    const char* nome;
    qint64 fornecedor;
    // When set, the supplier's entity is switched off before the editor opens. A blocked supplier
    // needs no such change, as the fixture already holds one.
    bool entidadeInativa;
    QString titulo;
    QString mensagem;
};

class RecusasFornecedor : public GravacaoEditor, public ::testing::WithParamInterface<FornecedorRecusado> {};

TEST_P(RecusasFornecedor, TheSupplierIsRefusedWhenTheFieldIsLeft)
{
    const FornecedorRecusado& caso = GetParam();
    // The fixture numbers a supplier's entity 100 above the supplier, so supplier 10 is updated
    // through entity 110.
    if (caso.entidadeInativa)
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = :id"),
                {{"id", caso.fornecedor + 100}});
    novo([&](FormDriver& f) {
        f.type(QStringLiteral("DBEdit2"), QString::number(caso.fornecedor));
        // The message appears during the focus change, so it is queued first. focus() returning
        // false shows that the refused supplier keeps the cursor in its field; B_Grava is never
        // clicked here.
        script.acknowledge(caso.mensagem);
        EXPECT_FALSE(f.focus(QStringLiteral("DBEdit1")));
        // The editor was the first prompt, so the last one is the message box; an empty titulo
        // expects a box without a title.
        EXPECT_EQ(script.prompts().back().title, caso.titulo);
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(titulos(), 0);
}

const FornecedorRecusado kFornecedoresRecusados[] = {
    {"bloqueado", kFornecedorBloqueado, false, QStringLiteral("Fornecedor bloqueado"),
     QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado")},
    {"entidade_inativada", kFornecedor, true, QString(),
     QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
};

INSTANTIATE_TEST_SUITE_P(Fornecedor, RecusasFornecedor, ::testing::ValuesIn(kFornecedoresRecusados), test::CaseName());

TEST_F(GravacaoEditor, ASpeciesTheUserMayNotUseIsClearedWhenTheFieldIsLeft)
{
    novo([&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        f.type(QStringLiteral("DBEdit15"), QStringLiteral("NP"));
        script.acknowledge(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"));
        f.focus(QStringLiteral("DBEdit1"));
        // The editor works on the list's own dataset, so the cleared species can be read there
        // while the editor is still open. Typing TIT afterwards shows that the field accepts a
        // permitted species after the refusal.
        EXPECT_TRUE(lista->Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_ESPECIE")).IsNull());
        f.type(QStringLiteral("DBEdit15"), QStringLiteral("TIT"));
        f.focus(QStringLiteral("DBEdit1"));
        EXPECT_EQ(editor.DBText3->Caption(), QStringLiteral("TITULO"));
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
}

TEST_F(GravacaoEditor, ADiscountWithoutItsDateIsRefused)
{
    novo([&](FormDriver& f) {
        preenche(f, Digitacao{});
        // The first save is refused for the missing limit date. Adding the date and saving again
        // in the same editor must store both values, which shows that the refusal left the row
        // editable.
        f.type(QStringLiteral("cxDBCalcEdit1"), QStringLiteral("5"));
        script.acknowledge(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite "
                                          "do Desconto. Por favor, verifique!"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        f.type(QStringLiteral("DBDateEdit4"), data(10));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("DESCONTO = 5 AND DATA_DESCONTO = TRUNC(SYSDATE) + 10")), 1);
}

TEST_F(GravacaoEditor, ACompanyTheUserMayNotSeeIsAnError)
{
    novo([&](FormDriver& f) {
        f.type(QStringLiteral("DBEdit20"), QString::number(kEmpresaProibida));
        // The refusal comes when the company field is left, without a save.
        script.acknowledge(QStringLiteral("Empresa não permitida!"));
        f.focus(QStringLiteral("DBEdit1"));
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(titulos(), 0);
}

TEST_F(GravacaoEditor, TheNumberLosesSymbolsAndAccents)
{
    // The cedilla and the hyphen stay, the tilde is dropped, and the symbols $ and º each become a
    // point.
    EXPECT_EQ(TF_Titulo_Pagar_Detalhe::NormalizaNumeroTitulo(QStringLiteral("NF-Ação$1º")), QStringLiteral("NF-Açao.1."));
    novo([&](FormDriver& f) {
        preenche(f, Digitacao{});
        // Accented letters come from the keyboard's composition, not as plain key presses.
        f.focus(QStringLiteral("DBEdit1"));
        auto* numero = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form()).DBEdit1;
        // Selecting everything makes the insert replace NF-900 instead of adding to it. The four
        // characters are then stored as EO.u, with the @ turned into a point.
        numero->selectAll();
        numero->insert(QStringLiteral("ÉÓ@ü"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR")).toString(), QStringLiteral("EO.u"));
}

struct Janela {
    const char* nome;
    // Days before today; a negative number puts the emission in the future, so -1 becomes data(1),
    // tomorrow.
    int emitidoHaDias;
    bool aceito;
};

class JanelaEmissao : public GravacaoEditor, public ::testing::WithParamInterface<Janela> {};

TEST_P(JanelaEmissao, ALooseTitlesEmissionMustLieInTheWindow)
{
    const Janela& caso = GetParam();
    // Has to be in place before the editor opens, because the emission date is expected to be open
    // for typing as soon as it appears.
    db.insert(QStringLiteral("ZORVA_FIS.PARAMETRO_CONTABIL"), {{"NOME", "p$dias_emissao_titulo_avulso"}, {"VALOR_N", 5}});
    novo([&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        EXPECT_TRUE(editor.DBDateEdit1->isEnabled());
        preenche(f, Digitacao{});
        f.type(QStringLiteral("DBDateEdit1"), data(-caso.emitidoHaDias));
        if (caso.aceito) {
            f.click(QStringLiteral("B_Grava"));
            // An accepted save locks the emission date again. This branch returns without
            // f.close(), since there are no unsaved edits left to give up.
            EXPECT_FALSE(editor.DBDateEdit1->isEnabled());
            return;
        }
        // The limits in the message are worked out from the parameter: five days back up to today.
        script.acknowledge(QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre ") + data(-5)
                           + QStringLiteral(" e ") + data(0));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_EQ(script.prompts().back().title, QStringLiteral("Atenção"));
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(titulos(), caso.aceito ? 1 : 0);
}

// Both ends of the window are included: 0 and 5 days pass, while 6 days and tomorrow lie one day
// outside.
const Janela kJanelas[] = {
    {"hoje", 0, true},
    {"cinco_dias", 5, true},
    {"seis_dias", 6, false},
    {"amanha", -1, false},
};

INSTANTIATE_TEST_SUITE_P(Emissao, JanelaEmissao, ::testing::ValuesIn(kJanelas), test::CaseName());

} // namespace
} // namespace zorva::pagar_test

namespace zorva::pagar_test {
namespace {

struct Abatimento {
    const char* nome;
    std::vector<std::pair<int, const char*>> ocorrencias; // type, complement
    double esperado;
    // googletest calls this to print a failing case by its name instead of its raw bytes.
    friend void PrintTo(const Abatimento& caso, std::ostream* os) { *os << caso.nome; }
};

class AbatimentoTitulo : public FixturePagar, public ::testing::WithParamInterface<Abatimento> {};

TEST_P(AbatimentoTitulo, TheAbatementIsTheSumOfTheTitlesAbatementOccurrences)
{
    const Abatimento& caso = GetParam();
    // Registers an occurrence type. The cases turn on two arguments: campo, the title field it
    // changes, and atualiza, whether it changes the title at all.
    const auto tipo = [&](int id, const char* complemento, const char* campo, const char* modificacao, int atualiza) {
        db.insert(QStringLiteral("ZORVA_FIN.OCORRENCIA_PAGAR"),
                  {{"ID_OCORRENCIA_PAGAR", id}, {"DESCRICAO", QStringLiteral("TIPO %1").arg(id)}, {"COMPLEMENTO", 1},
                   {"TIPO_COMPLEMENTO", complemento}, {"CAMPO_MODIFICACAO", campo}, {"TIPO_MODIFICACAO", modificacao},
                   {"ATUALIZA_TITULO", atualiza}});
    };
    tipo(1, "N", "A", "A", 1); // abatement
    tipo(2, "N", "A", "A", 0); // recorded only
    tipo(3, "C", "U", "", 1);  // another field
    // The title starts with an abatement of 30 that no occurrence supports. The case without
    // occurrences expects 0, so the save must replace the old amount, not add to it.
    titulo(1, 10, {{"ABATIMENTO", 30.0}});
    int id = 0;
    // The counter gives each occurrence its key and its age, so the second one is dated two days
    // back.
    for (const auto& [tipoOcorrencia, complemento] : caso.ocorrencias)
        db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"),
                  {{"ID_HISTORICO_OCORRENCIA", ++id}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"ID_OCORRENCIA_PAGAR", tipoOcorrencia},
                   {"COMPLEMENTO", complemento}, {"DATA_CRIACAO", hoje(-id)}});
    mostraLista();
    posiciona(1);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [](FormDriver& f) {
        // The 3 typed here shows up in none of the expected totals: what is stored comes from the
        // occurrences.
        f.type(QStringLiteral("DBEdit14"), QStringLiteral("3"));
        f.click(QStringLiteral("B_Grava"));
    });
    lista->B_Altera->Click();
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT ABATIMENTO FROM ZORVA_FIN.TITULO_PAGAR")).toDouble(), caso.esperado);
}

// In the last case 99 is left out because type 2 does not update the title, and NF-1 because type
// 3 changes another field, which leaves 10.
const Abatimento kAbatimentos[] = {
    {"sem_ocorrencias", {}, 0},
    {"duas_de_abatimento", {{1, "10"}, {1, "5.5"}}, 15.5},
    {"so_as_que_atualizam_o_titulo", {{1, "10"}, {2, "99"}, {3, "NF-1"}}, 10},
};

INSTANTIATE_TEST_SUITE_P(Ocorrencias, AbatimentoTitulo, ::testing::ValuesIn(kAbatimentos), test::CaseName());

} // namespace
} // namespace zorva::pagar_test
