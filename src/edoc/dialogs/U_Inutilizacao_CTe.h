#pragma once
// "Inutilização CTe" (TF_Inutilizacao_CTe): voids a range of CT-e numbers of one issuer's series
// at the manager server, records each confirmed voiding in ZORVA_FIS.CTE_INUTILIZACAO and lists
// the issuer's recorded voidings. The issuer is the CT-e console's (FEmitente_CTe of the manager
// screen) or the chosen company's own carrier entity.
#include "shell/C_DetailGrid5.h"
#include "shell/NumEdit.h"
#include "edoc/manager/ManagerEDoc.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_Inutilizacao_CTe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Inutilizacao_CTe(QWidget* owner = nullptr);

    db::Dataset* Q_inutilizacaoCTe;
    db::DataSource* DS_inutilizacaoCTe;
    db::Dataset* Q_Inutilizacoes;
    db::DataSource* DS_Inutilizacoes;
    db::Dataset* Q_Empresa;
    db::DataSource* DS_Empresa;
    db::Dataset* Q_BuscaEntidade;
    ui::TDBGrid* DBGrid1;
    ui::TDBEdit* DBEdit1; // series
    ui::TDBEdit* DBEdit2; // first number
    ui::TDBEdit* DBEdit3; // last number
    ui::TDBEdit* DBEdit4; // motive
    ui::TDBLookupComboBox* DBLookupComboBox1;
    TNumEdit* edtEmitente;
    ui::TSpeedButton* sbEmitente;
    ui::TLabel* lblEmitente;
    ManagerEDoc IdHTTP1;
    QString ServerURL;

    void FormShow(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void inutiliza();
    void enviarInutilizacao(const QString& numeroInicial, const QString& numeroFinal, double empresa,
                            const QString& serie, const QString& motivo);
    void validaException(const QString& retorno);
    void validaRetornoInutilizacao(const QString& retorno);
    void setarProtocolo(const QString& numero_protocolo);
    void setarRetorno(const QString& retorno_edoc);
    void atualizaGrid();
    void setarEmitenteDefault();
    void sbEmitenteClick(QObject* Sender);
    void edtEmitenteKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtEmitenteExit(QObject* Sender);
    void DBLookupComboBox1CloseUp(QObject* Sender);
    void Q_inutilizacaoCTeAfterInsert(db::Dataset& DataSet);

    // What the module keeps between dialogs: the chosen company's own issuer as last looked up
    // (0 when none), and the last confirmed voiding's protocol and message.
    static double EmitenteDefault;
    static QString UltimoProtocolo;
    static QString RetornoEDoc;
};

extern TF_Inutilizacao_CTe* F_Inutilizacao_CTe;

} // namespace zorva
