// What the editor's own tabs do around the rows that hang on the title: the commands of the
// modality list and the reload of the title after an occurrence.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"

namespace zorva {

namespace {

using titulo_pagar::campo;

} // namespace

void TF_Titulo_Pagar_Detalhe::GravaAntesDoSatelite()
{
    db::Dataset& ds = titulo();
    if (lista_.utiliza_devolucao == 1) {
        Gravar(ds);
        return;
    }
    Grava();
    if (!db::IsEditState(ds.State()))
        ds.Edit();
}

void TF_Titulo_Pagar_Detalhe::b_adicionaModalidadeClick(QObject*)
{
    db::Dataset& ds = titulo();
    if (b_adicionaModalidade->isEnabled() && db::IsEditState(ds.State())) {
        GravaAntesDoSatelite();
        F_Titulo_Pagar_Detalhe_Modalidade->Adiciona(ds);
    }
    if (!db::IsEditState(ds.State()))
        ds.Edit();
}

void TF_Titulo_Pagar_Detalhe::b_modificaModalidadeClick(QObject*)
{
    db::Dataset& ds = titulo();
    if (ds.State() == db::DatasetState::Insert)
        GravaAntesDoSatelite();
    F_Titulo_Pagar_Detalhe_Modalidade->Modifica(ds);
}

void TF_Titulo_Pagar_Detalhe::b_excluiModalidadeClick(QObject*)
{
    if (b_excluiModalidade->isEnabled())
        F_Titulo_Pagar_Detalhe_Modalidade->Exclui(titulo());
}

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo()
{
    db::Dataset& ds = titulo();
    // The header stays locked whatever the reading gave: the occurrence may have changed it.
    struct Trava {
        TF_Titulo_Pagar_Detalhe& editor;
        ~Trava()
        {
            try {
                editor.reabreCusto();
            } catch (...) {
                // The reading's own failure is the one the user is told about.
            }
            for (QWidget* controle : std::initializer_list<QWidget*>{
                     editor.RG_Origem, editor.DBEdit20, editor.b_Empresa, editor.DBEdit15, editor.B_Especie, editor.DBEdit1,
                     editor.DBDateEdit2, editor.DBDateEdit3, editor.DBEdit4, editor.b_indice, editor.DBEdit7,
                     editor.DBEdit2, editor.b_Fornecedor})
                controle->setEnabled(false);
            const QString origem = campo(editor.titulo(), "ORIGEM").AsString();
            editor.TabSheet6->setTabVisible(origem == QLatin1String("M") || origem == QLatin1String("T")
                                            || origem == QLatin1String("A"));
        }
    } trava{*this};
    // A refresh of the row: the title table is not written, and nothing else is committed.
    if (db::IsEditState(ds.State()))
        ds.Cancel();
    ds.RefreshRecord(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    ds.Edit();
}

} // namespace zorva
