#pragma once
// "Detalhe Recebimento Cheque": one pre-dated cheque of a settlement by cheques, on the
// settlement screen's cheque list. Bank, agency, account and number are typed, or read from the
// cheque's CMC-7 line: from the workstation's serial reader, or typed into the barcode field.
// Several titles are paid with one cheque only.
#include "LeitorCheque.h"

#include "shell/C_DetailGrid2.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Cheque;

class TF_Recebimento_Titulo_Cheque_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Cheque_Detalhe(TF_Recebimento_Titulo& tela, TF_Recebimento_Titulo_Cheque& dialogo,
                                         QWidget* owner = nullptr);
    ~TF_Recebimento_Titulo_Cheque_Detalhe() override;

    int utiliza_leitor_cheque = 0;
    bool mostra_valor = false;
    QString Tipo_Leitor;

    ui::TDBEdit* DBEdit1;  // "Banco"
    ui::TDBText* Label_Banco;
    ui::TDBEdit* DBEdit7;  // "Agência"
    ui::TDBEdit* DBEdit2;  // "Conta"
    ui::TDBEdit* DBEdit12; // "Espécie"
    ui::TSpeedButton* B_Especie;
    ui::TDBText* Label_Especie;
    ui::TDBEdit* DBEdit3;  // "Cheque"
    ui::TDBEdit* DBEdit4;  // "Código Barra"
    ui::TSpeedButton* B_CodigoBarra;
    ui::TDBDateEdit* DBDateEdit1; // "Vencimento Original"
    ui::TDBDateEdit* DBDateEdit2; // "Vencimento"
    ui::TDBEdit* DBEdit5;  // "Portador"
    ui::TDBEdit* DBEdit9;  // "Valor"
    ui::TDBText* DBText_Cliente;
    ui::TLabel* lbCliente;
    ui::TLabel* Label_Empenho; // "Empenho" or "Conta Contábil"
    ui::TDBText* DBText_Empenho;
    ui::TDBText* DBText_DescricaoEmpenho;
    ui::TSpeedButton* b_banco;
    ui::TSpeedButton* B_Porta; // "Configurar"
    ui::TComLed* ComLed1; // lit while the port is open
    TComPortCheque* ComPort;

    void FormShow(QObject* Sender);
    void ConfiguraLeitor();
    // A line from the reader, or typed into the barcode field.
    void ComDataPacket1Packet(const QString& Str);
    void ComPortAfterOpen();
    void ComPortAfterClose();
    void B_PortaClick(QObject* Sender);
    void B_CodigoBarraClick(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void b_bancoClick(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void B_EspecieClick(QObject* Sender);
    void DBDateEdit1Exit(QObject* Sender);
    void DBDateEdit2Exit(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);

private:
    void travaCodigoBarra(bool travado);

    TF_Recebimento_Titulo& tela_;
    TF_Recebimento_Titulo_Cheque& dialogo_;
};

extern TF_Recebimento_Titulo_Cheque_Detalhe* F_Recebimento_Titulo_Cheque_Detalhe;

} // namespace zorva
