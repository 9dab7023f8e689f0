#pragma once
// A tiny browse screen and record editor of the tests' own over a test table of items (ID, NOME),
// standing in for the module's screens the way they use the bases.
#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_DetailGrid2.h"
#include "shell/C_DetailGrid5.h"
#include "shell/C_EntryGrid5.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Language.h"

#include <QVBoxLayout>

namespace zorva::test {

inline void CriaTabelaItens(TestDatabase& db)
{
    db.exec("CREATE TABLE ZORVA.TESTE_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(40))");
}

// The list of items with both markers, and the statements that write its cached changes.
inline void ConfiguraItens(db::Dataset& itens, db::UpdateSql& atualizacao)
{
    itens.SQL.SetLines({"SELECT * FROM (SELECT ID, NOME FROM ZORVA.TESTE_ITEM)",
                        "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY ID"});
    atualizacao.InsertSQL.SetText("INSERT INTO ZORVA.TESTE_ITEM (ID, NOME) VALUES (:ID, :NOME)");
    atualizacao.ModifySQL.SetText("UPDATE ZORVA.TESTE_ITEM SET ID = :ID, NOME = :NOME WHERE ID = :OLD_ID");
    atualizacao.DeleteSQL.SetText("DELETE FROM ZORVA.TESTE_ITEM WHERE ID = :OLD_ID");
}

// The item query as a caller hands it to an editor: cached updates with its update statements.
struct ConsultaItens {
    ConsultaItens()
    {
        query.SetDatabaseName("Data_Base");
        query.SetCachedUpdates(true);
        query.SetUpdateObject(&atualizacao);
        ConfiguraItens(query, atualizacao);
        source.SetDataSet(&query);
    }
    db::Dataset query;
    db::UpdateSql atualizacao;
    db::DataSource source;
};

// The item editor on either generation of the base: edits for both columns, a child grid, a
// component-pack grid and a command of its own, and a show handler that counts its calls.
template <class Base>
class TesteEditor : public Base {
public:
    TesteEditor() : Base(nullptr, QStringLiteral("F_TesteItem"))
    {
        this->setCaption("Item");
        auto* painel = new QWidget(this);
        auto* coluna = new QVBoxLayout(painel);
        edtId = new ui::TDBEdit(painel, "edtId");
        edtNome = new ui::TDBEdit(painel, "edtNome");
        DBGrid1 = new ui::TDBGrid(painel, "DBGrid1");
        cxGrid1 = new ui::TcxGrid(painel, "cxGrid1");
        btnAcao = new ui::TSpeedButton(painel, "btnAcao", "Ação");
        for (QWidget* controle : {static_cast<QWidget*>(edtId), static_cast<QWidget*>(edtNome),
                                  static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(cxGrid1),
                                  static_cast<QWidget*>(btnAcao)})
            coluna->addWidget(controle);
        FormColumn(*this).addWidget(painel);
        edtId->setDataField("ID");
        edtNome->setDataField("NOME");
        edtNome->setFocus();
        this->OnShow = ui::handler(this, &TesteEditor::FormShow);
        FormCreate(this);
    }

    void liga(db::DataSource& source)
    {
        edtId->setDataSource(&source);
        edtNome->setDataSource(&source);
        DBGrid1->setDataSource(&source);
    }

    void FormCreate(QObject* sender) { Base::FormCreate(sender); }

    void FormShow(QObject* sender)
    {
        Base::FormShow(sender);
        ++exibicoes;
        remetenteExibicao = sender;
    }

    ui::TDBEdit* edtId;
    ui::TDBEdit* edtNome;
    ui::TDBGrid* DBGrid1;
    ui::TcxGrid* cxGrid1;
    ui::TSpeedButton* btnAcao;
    int exibicoes = 0;
    QObject* remetenteExibicao = nullptr;
};

using TF_TesteItem = TesteEditor<TF_DetailGrid5>;

// The item list: new, alter and delete through one editor created with the screen, the grid
// printed by the list report and re-sorted by its title clicks.
class TF_TesteLista : public TF_EntryGrid5 {
public:
    TF_TesteLista() : TF_EntryGrid5(nullptr, "F_TesteLista")
    {
        setCaption("Itens");
        ConfiguraItens(*MainTable, *UPD_MainTable);
        DBGrid1 = new ui::TDBGrid(this, "DBGrid1");
        DBGrid1->setDataSource(DS_MainTable);
        DBGrid1->OnTitleClick = [this](ui::TColumn& coluna) { CliqueTitulo(coluna); };
        FormColumn(*this).addWidget(DBGrid1);
        Grid = DBGrid1;
        editor.liga(*DS_MainTable);
        B_Novo->OnClick = ui::handler(this, &TF_TesteLista::B_NovoClick);
        B_Altera->OnClick = ui::handler(this, &TF_TesteLista::B_AlteraClick);
        B_Exclui->OnClick = ui::handler(this, &TF_TesteLista::B_ExcluiClick);
    }

    void B_NovoClick(QObject*) { editor.NovoRegistro(*MainTable); }

    void B_AlteraClick(QObject* sender)
    {
        TF_EntryGrid5::B_AlteraClick(sender);
        editor.AlteraRegistro(*MainTable);
    }

    void B_ExcluiClick(QObject* sender)
    {
        TF_EntryGrid5::B_ExcluiClick(sender);
        editor.ExcluiRegistro(*MainTable, true, 0);
    }

    ui::TDBGrid* DBGrid1;
    TF_TesteItem editor;
};

// Switches the screens' language for a test and back to Portuguese when it ends.
struct Idioma {
    explicit Idioma(int idioma) { muda(idioma); }
    ~Idioma() { muda(ui::lgPortuguese); }
    void muda(int idioma) { ui::LanguageDispatcher::instance().setActiveLanguage(idioma); }
};

// The values of one column of a dataset, row by row, without losing its place.
inline QStringList Coluna(db::Dataset& dataset, const QString& campo)
{
    QStringList valores;
    const db::Bookmark marca = dataset.GetBookmark();
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        valores << dataset.FieldByName(campo).AsString();
    if (!marca.IsNull())
        dataset.GotoBookmark(marca);
    return valores;
}

// The names written in the item table, by id.
inline QStringList NomesGravados()
{
    db::Dataset gravados;
    gravados.SetDatabaseName("Data_Base");
    gravados.SQL.SetText("SELECT NOME FROM ZORVA.TESTE_ITEM ORDER BY ID");
    gravados.Open();
    return Coluna(gravados, "NOME");
}

} // namespace zorva::test
