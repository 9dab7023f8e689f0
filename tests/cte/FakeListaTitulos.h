#pragma once
// The receivables list "Títulos a Receber" as the CT-e editor drives it, for the CT-e editor's own
// tests (the real list has its tests in tests/receivables): its query over ZORVA_FIN.TITULO_RECEBER
// narrowed by the key, its own defaults of
// a new title, and the new and change buttons, which stand for the title editor: they take the
// values the test gives (`digita`), save the title and, for a title of a CT-e, its link row.
#include "cte/ServicosTitulosReceber.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"

#include <QDateTime>
#include <functional>

namespace zorva::cte_test {

struct RegistroTitulos {
    int vivas = 0;
    QStringList chamadas;
    // What the user types in the title editor before saving.
    std::function<void(db::Dataset&)> digita;
};

class ListaTitulosFalsa : public ListaTitulosReceber {
public:
    explicit ListaTitulosFalsa(RegistroTitulos& registro) : registro_(registro)
    {
        ++registro_.vivas;
        db::Connection& base = *db::Connection::byName(QStringLiteral("Data_Base"));
        titulos_.SetConnection(&base);
        // Edited in memory; the buttons write what the title editor would.
        titulos_.SetCachedUpdates(true);
        titulos_.SQL.SetLines(
            {QStringLiteral("SELECT T.* FROM ZORVA_FIN.TITULO_RECEBER T"),
             QStringLiteral(" WHERE T.CODIGO_EMPRESA = :empresa AND T.SEQUENCIAL_TITULO_RECEBER = :chave"),
             // The situation boxes (S/N): the fake lists a title whatever its situation.
             QStringLiteral("   AND :aberto IS NOT NULL AND :liquidado IS NOT NULL AND :vencido IS NOT NULL")});
    }
    ~ListaTitulosFalsa() override { --registro_.vivas; }

    db::Dataset& Q_Titulo_Receber() override { return titulos_; }

    void Q_Titulo_ReceberAfterInsert(db::Dataset& DataSet) override
    {
        DataSet.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
            .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_TITULO_RECEBER")));
        DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(titulos_.ParamByName(QStringLiteral("empresa")).Value());
        DataSet.FieldByName(QStringLiteral("ORIGEM")).SetValue(QStringLiteral("D"));
        DataSet.FieldByName(QStringLiteral("MANUAL")).SetValue(1);
        DataSet.FieldByName(QStringLiteral("SITUACAO_APROVACAO")).SetValue(QStringLiteral("P"));
    }

    void B_NovoClick() override
    {
        registro_.chamadas << QStringLiteral("B_Novo chave %1").arg(titulos_.ParamByName(QStringLiteral("chave")).Value().toString());
        titulos_.Append();
        salva(true);
    }

    void B_AlteraClick() override
    {
        registro_.chamadas << QStringLiteral("B_Altera chave %1").arg(titulos_.ParamByName(QStringLiteral("chave")).Value().toString());
        if (titulos_.IsEmpty())
            return;
        titulos_.Edit();
        salva(false);
    }

private:
    // The title editor's save: the title, and the link when the list works for a CT-e.
    void salva(bool novo)
    {
        if (registro_.digita)
            registro_.digita(titulos_);
        db::Connection& base = *db::Connection::byName(QStringLiteral("Data_Base"));
        QStringList colunas;
        std::vector<std::pair<QString, QVariant>> valores;
        for (int i = 0; i < titulos_.FieldCount(); ++i) {
            colunas << titulos_.Fields(i).FieldName();
            valores.emplace_back(titulos_.Fields(i).FieldName(), titulos_.Fields(i).Value());
        }
        const QVariant chave = titulos_.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
        if (!novo)
            db::Query::run(base, QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :k"),
                           {{QStringLiteral("k"), chave}});
        db::Query::run(base,
                       QStringLiteral("INSERT INTO ZORVA_FIN.TITULO_RECEBER (%1) VALUES (:%2)")
                           .arg(colunas.join(QLatin1String(", ")), colunas.join(QLatin1String(", :"))),
                       valores);
        titulos_.Cancel();
        if (novo && cte == 1 && id_cte != 0)
            db::Query::run(base,
                           QStringLiteral("INSERT INTO ZORVA_FIS.CTE_TITULO_RECEBER (ID_CTE_TITULO_RECEBER, ID_CTE, "
                                          "SEQUENCIAL_TITULO_RECEBER) VALUES (ZORVA_FIS.SQ_CTE_TITULO_RECEBER.NEXTVAL, "
                                          ":id, :k)"),
                           {{QStringLiteral("id"), qint64(id_cte)}, {QStringLiteral("k"), chave}});
    }

    RegistroTitulos& registro_;
    db::Dataset titulos_;
};

} // namespace zorva::cte_test
