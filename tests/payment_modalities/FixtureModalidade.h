#pragma once
// A payable title (10) of 1,000.00 of supplier 100 (a company, Bradesco account 1234 / 1234567,
// PIX e-mail key) with the rows its modalities need: the paying banks (Bradesco with its own
// layout; the codes of Banrisul, Sofisa and Sicoob, none of Safra), the supplier's entity with one
// active account, and the title's query as the payables list holds it. The title's
// editor is stood in for by the fixture: its net value is the title's VALOR_LIQUIDO, nothing was
// paid outside the modalities, and its saves are counted.
#include "payment_modalities/RegrasModalidade.h"
#include "payment_modalities/U_Titulo_Pagar_Detalhe_Modalidade/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"

#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::modalidade_test {

inline constexpr qint64 kTitulo = 10;
inline constexpr qint64 kFornecedor = 100;

// The payables list's row of one title with the supplier's columns the modalities read.
extern const QString kSqlTitulo;

// The caption of the item a radio group shows checked, empty when none is.
QString itemMarcado(const QWidget& grupo);

class Modalidades : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A modality row of the title stored as it is.
    void insereModalidade(qint64 id, const test::Values& colunas);
    // The title's query open (in browse) and the modality query with its rules.
    void abre();
    // A new modality row; its defaults and the proposed value come from the rules.
    void novaLinha();
    // Posts, applies and commits the modality query in one transaction, as the editor saves;
    // returns the message of a refusal, empty when the row was stored.
    QString grava();
    QVariant valor(const char* coluna) const;
    // The modality editor over the title's modality query, as the title's editor creates it.
    TF_Titulo_Pagar_Detalhe_Modalidade& criaEditor();
    // A column of the title's stored modality row.
    QVariant gravado(const char* coluna) const;
    void define(const char* coluna, const QVariant& valor);

    test::TestDatabase db;
    test::ScriptedInteraction script;
    std::unique_ptr<db::Dataset> titulo;
    std::unique_ptr<db::UpdateSql> atualizacaoTitulo;
    std::unique_ptr<db::Dataset> modalidades;
    std::unique_ptr<db::UpdateSql> atualizacao;
    std::unique_ptr<RegrasModalidade> regras;
    EditorTituloModalidades editor;
    std::unique_ptr<db::DataSource> fonte;
    TF_Titulo_Pagar_Detalhe_Modalidade* tela = nullptr;
    QString leiaute;
    int gravacoesTitulo = 0;
    bool ultimaGravacaoAtualizaModalidade = false;
    bool novaHabilitada = false;
    bool favorecidoHabilitado = false;
};

} // namespace zorva::modalidade_test
