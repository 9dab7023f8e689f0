#pragma once
// "Título a Receber Detalhe - Boleto Complementar" (or "- Boleto Substituto"): proposes the number,
// ledger account, collection species, bank, account, due date and value of a complementary or
// substitute title of the editor's current title, has the database make it (and undo it), shows
// the title made and prints its boleto.
#include "shell/C_Consult_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <functional>

namespace zorva {

class TNumEdit;

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    // `titulo` is the title editor's row; the two flags are the editor's.
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(db::Dataset& titulo, int plano_contas_unificado, int nUtilizaEmpresaLocal,
                                                      QWidget* owner = nullptr);

    // "C" complementary, "S" substitute: set by the caller before showing.
    QString v_origem_processo;
    QString v_numero_titulo;
    double v_sequencial_conta_corrente = 0;
    double OldCodBanco = 0;
    double NewCodBanco = 0;

    ui::TLabel* txtCliente;
    ui::TEdit* edtTitulo;
    // The codes are numeric edits; the account number keeps its check digit ("98765-4") and
    // stays a text edit.
    TNumEdit* edtContaContabil;
    ui::TSpeedButton* btnContaContabil;
    ui::TLabel* txtDescricaoContaContabil;
    TNumEdit* edtEspecieCobranca;
    ui::TSpeedButton* btnEspecieCobranca;
    ui::TLabel* txtDescricaoEspecieCobranca;
    TNumEdit* edtBanco;
    ui::TSpeedButton* btnBanco;
    ui::TLabel* txtDescricaoBanco;
    ui::TEdit* edtContaCorrente;
    ui::TSpeedButton* btnContaCorrente;
    ui::TLabel* txtDescricaoContaCorrente;
    ui::TcxDateEdit* edtDataVencimento;
    ui::TRadioGroup* cxRadioGroupValor;
    ui::TLabel* txtValor;
    ui::TSpeedButton* B_Gravar;
    db::Dataset* Q_TituloReceberGerado;
    db::DataSource* DS_TituloReceberGerado;

    void FormShow(QObject* Sender);
    // The next free number after the title's: its instalment plus one, keeping prefix and suffix.
    void ProximoNumeroTitulo(const QVariant& titulo);
    // TIPO_REMESSA of the title's account; '' without one.
    QString TipoParametrizacao(const QVariant& titulo);
    void cxRadioGroupValorClick(QObject* Sender);
    void edtContaContabilExit(QObject* Sender);
    void edtEspecieCobrancaExit(QObject* Sender);
    void edtBancoEnter(QObject* Sender);
    void edtBancoExit(QObject* Sender);
    void edtContaCorrenteExit(QObject* Sender);
    // The searches: each gives its code to the edit and runs the edit's exit.
    void btnContaContabilClick(QObject* Sender);
    void btnEspecieCobrancaClick(QObject* Sender);
    void btnBancoClick(QObject* Sender);
    // The accounts of the bank in the edit by name; the chosen one fills number, name and key.
    void btnContaCorrenteClick(QObject* Sender);
    // "&Gravar" generates the title; once generated the button reads "&Desfazer" and undoes it.
    void B_GravarClick(QObject* Sender);
    void b_detalheClick(QObject* Sender);
    void b_imprimeClick(QObject* Sender);

private:
    void AbreGerado();
    void Gera();
    void Desfaz();
    [[noreturn]] void recusa(QWidget* campo, const QString& texto);
    QVariant campo(const char* nome) const;
    // Opens the shared lookup on `sql` (the typed word bound to :WordSearch) and gives the
    // column `resultado` of the chosen row, Null when cancelled.
    QVariant pesquisa(const QString& sql, int resultado, const std::vector<std::pair<QString, QVariant>>& parametros = {});
    // The account search of the bank in the edit; the chosen account's key, number and name are
    // taken. False when cancelled (nothing changes).
    bool escolheContaCorrente();
    // The search of a code edit: the chosen code goes to the edit and its exit `saida` runs.
    void escolheCodigo(TNumEdit* edit, const QString& sql, int resultado,
                       void (TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::*saida)(QObject*),
                       const std::vector<std::pair<QString, QVariant>>& parametros = {});

    db::Dataset& titulo_;
    int plano_contas_unificado_;
    int nUtilizaEmpresaLocal_;
};

// The next number of a title number: "4711-1" gives "4711-2", "4711/1" "4711-2", "4711-1/A"
// "4711-2/A", "4711" "4712", "4711-" "4711-2".
QString ProximoNumero(const QString& numero);

// "Detalhes Título Receber": the title a complementary or substitute title dialog made, read-only.
class TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza : public TF_Consult_Form5 {
    Q_OBJECT
public:
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(db::DataSource& gerado, QWidget* owner = nullptr);
};

} // namespace zorva
