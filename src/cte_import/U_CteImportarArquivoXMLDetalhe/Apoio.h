#pragma once
// What the sections of the review form share: how its data-aware rows are built and the title of
// its warning box.
#include "cte/U_CteImpostos.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

#include <QString>

class QFormLayout;
class QWidget;

namespace zorva::revisao_cte {

inline const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// A data-aware edit on its own row.
ui::TDBEdit* campo(QWidget* dono, QFormLayout& grade, const QString& nome, const QString& rotulo, db::DataSource* origem,
                   const QString& coluna, bool somenteLeitura);

// A code edit with its search button and the read-only description beside it.
struct LinhaCodigo {
    ui::TDBEdit* codigo;
    ui::TSpeedButton* pesquisa;
    ui::TDBEdit* descricao;
};
LinhaCodigo linhaCodigo(QWidget* dono, QFormLayout& grade, const QString& rotulo, db::DataSource* origem,
                        const QString& nomeCodigo, const QString& colunaCodigo, const QString& nomeBotao,
                        const QString& nomeDescricao, const QString& colunaDescricao);

// An edit typed or locked, in the colour that says which.
EstadoCampo estado(const char* controle, bool editavel);

} // namespace zorva::revisao_cte
