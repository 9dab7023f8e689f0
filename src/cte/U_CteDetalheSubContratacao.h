#pragma once
// "Detalhes CT-e Despesas de Sub-Contratação": one expense of a subcontracted CT-e, the carrier
// that actually performs the transport and the value it is paid. Each expense is an entry of the
// entities' current account (ZORVA_VEN.CONTA_CORRENTE_ENTIDADE) that carries the CT-e's id, its
// emission date, number and company, and its category's commission kind and expense type.
//
//     TF_CteDetalheSubContratacao::ConfiguraConsulta(*Q_SubContratacao, *UPD_SubContratacao);
//     F_CteDetalheSubContratacao = new TF_CteDetalheSubContratacao(contexto, *DS_SubContratacao);
//     F_CteDetalheSubContratacao->NovoRegistro(*Q_SubContratacao);
//     validaDespesasSubContratacao(*MainTable, *Q_SubContratacao, mostraPagina);   // on release
#include "DialogosCte.h"
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheSubContratacao : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's expense list and gives the list the rules of its rows.
    TF_CteDetalheSubContratacao(const ContextoLinhasCte& contexto, db::DataSource& DS_SubContratacao);

    // The editor's expense list: the CT-e's entries (:ID_CTE) with the carrier's code and name,
    // the commission kind's name and the expense type's description. An entry lacking any of the
    // three is not listed.
    static void ConfiguraConsulta(db::Dataset& Q_SubContratacao, db::UpdateSql& UPD_SubContratacao);

    ui::TDBEdit* dbeEntidade;
    ui::TSpeedButton* btnPesquisaEntidade;
    ui::TDBText* dbtNomeEntidade;
    ui::TDBEdit* dbeData;
    ui::TDBEdit* dbeEspecieComissao;
    ui::TDBEdit* dbeTipoDespesa;
    ui::TDBEdit* dbeDocumento;
    ui::TDBEdit* dbeValor;
    ui::TDBMemo* dbmObservacao;

    // The last carrier lookup statement.
    QString SQL;

    // A new entry takes the CT-e's date, number and company and the category's defaults.
    void Q_SubContratcaoAfterInsert(db::Dataset& DataSet);
    // The carrier's relationship type, then the refusal of an inactive carrier.
    void Q_SubContratacaoBeforePost(db::Dataset& DataSet);

    // The entities that are carriers.
    void btnPesquisaEntidadeClick(QObject* Sender);
    // The carrier of the typed code; an unknown code only clears the carrier, an inactive one is
    // refused.
    void dbeEntidadeExit(QObject* Sender);
    void dbeEntidadeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    db::Field& campo(const char* nome) const;
    void limpaEntidade();

    ContextoLinhasCte contexto_;
};

// Release rule of a CT-e whose category is subcontracted: refuses it while its expense list is
// empty, bringing the expense page to the front (mostraPagina) after the warning.
void validaDespesasSubContratacao(const db::Dataset& cte, const db::Dataset& Q_SubContratacao,
                                  const std::function<void()>& mostraPagina);

extern TF_CteDetalheSubContratacao* F_CteDetalheSubContratacao;

} // namespace zorva
