#pragma once
// The NF-e of a CT-e on the test database: CT-e 100 (a normal one whose sender's documents are
// NF-e) read as the editor reads its row, and the editor's NF-e list on it.
#include "cte/U_CteDetalheDocumentoNFe.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::cte_test {

using test::FormDriver;
using test::Values;

// A 44-digit NF-e access key: state 35, March 2024, the issuer's CNPJ, the model, series 1, the
// invoice number, emission type 1, a code and a check digit.
inline QString ChaveNFe(int numero, const QString& modelo = QStringLiteral("55"),
                        const QString& cnpj = QStringLiteral("11222333000181"))
{
    return QStringLiteral("352403") + cnpj + modelo + QStringLiteral("001")
           + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") + QStringLiteral("12345678")
           + QStringLiteral("9");
}

class NFeDoCte : public ::testing::Test {
protected:
    void SetUp() override
    {
        insereCte(100, {});
        cte.SetDatabaseName(QStringLiteral("Data_Base"));
        cte.SQL.SetText(QStringLiteral("SELECT * FROM ZORVA_FIS.CTE WHERE ID_CTE = :ID_CTE"));
        abreCte(100);
    }

    void insereCte(qint64 id, const Values& extra)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  test::Com({{"ID_CTE", id}, {"TIPO_CTE", 0}, {"SITUACAO", "D"}, {"REMETENTE_MODELO_DOCUMENTO", 55}},
                            extra));
    }

    void abreCte(qint64 id)
    {
        cte.Close();
        cte.ParamByName(QStringLiteral("ID_CTE")).SetValue(id);
        cte.Open();
    }

    // An NF-e already attached to a CT-e.
    void insereNFe(qint64 id, qint64 idCte, const QString& chave)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), {{"ID_CTE_DOCUMENTO", id},
                                                              {"ID_CTE", idCte},
                                                              {"NFE_CHAVE_ACESSO", chave},
                                                              {"MODELO_DOCUMENTO", "55"}});
    }

    CampoCte campoCte()
    {
        return [this](const QString& coluna) { return cte.FieldByName(coluna).Value(); };
    }

    // The keys stored for a CT-e, in the order they were written.
    QStringList chavesDoCte(qint64 idCte)
    {
        db::Dataset chaves;
        chaves.SetDatabaseName(QStringLiteral("Data_Base"));
        chaves.SQL.SetText(QStringLiteral("SELECT NFE_CHAVE_ACESSO FROM ZORVA_FIS.CTE_DOCUMENTO WHERE ID_CTE = :ID "
                                          "ORDER BY ID_CTE_DOCUMENTO"));
        chaves.ParamByName(QStringLiteral("ID")).SetValue(idCte);
        chaves.Open();
        QStringList lista;
        for (; !chaves.Eof(); chaves.Next())
            lista << chaves.Fields(0).AsString();
        return lista;
    }

    // The kind of the first message box that showed this text.
    ui::TMsgDlgType tipoDaMensagem(const QString& texto) const
    {
        for (const test::Prompt& prompt : script.prompts())
            if (prompt.kind == test::PromptKind::Message && prompt.text == texto)
                return prompt.type;
        ADD_FAILURE() << "no message " << texto.toStdString();
        return ui::mtCustom;
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    db::Dataset cte;
};

} // namespace zorva::cte_test
