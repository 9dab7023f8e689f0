#pragma once
// "Informe Chave NFSe" (TF_eDocSetaChaveNFSe): the key of an NFS-e that the municipality did not
// return, typed by the user, written with the RPS marked as sent into the NFS-e manager's own
// database, reached through the ODBC data source "EdocNFSe" (table "TspdNFSe").
#include "shell/C_Filter.h"
#include "platform/ui/StdCtrls.h"

#include <QDate>

namespace zorva {

class TF_eDocSetaChaveNFSe : public TFilter {
    Q_OBJECT
public:
    explicit TF_eDocSetaChaveNFSe(QWidget* owner = nullptr);

    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TEdit* edChave;
    ui::TEdit* edNFSe;

    // The ODBC data source of the NFS-e manager's database.
    static const QString kFonteDados;

    void B_OKClick(QObject* Sender);
    // The protocol written for a key typed on a date: key, "_", the date as dd/mm/yyyy, and
    // " 00:00:00" followed by the configured suffix.
    static QString protocolo(const QString& chave, const QDate& data);
};

extern TF_eDocSetaChaveNFSe* F_eDocSetaChaveNFSe;

} // namespace zorva
