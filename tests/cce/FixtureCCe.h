#pragma once
// A carrier with one authorised CT-e (id 10) of company 1, its payer (entity 200) with two
// billing addresses, the correction-letter parameters, the correctable fields below and the fake
// manager holding the CT-e as authorised. The item editor is a fake that appends the items a
// test queues.
//
// Correctable fields (ZORVA_FIS.TAG_CCE_CTE):
//   1 "Observações Gerais"  Observação  compl/xObs   -> CTE.OBSERVACOES_GERAIS, sent
//   2 "Observações Fisco"   Impostos    compl/xFisco -> CTE.OBSERVACOES_FISCO, not sent
//   3 "Placa"               Veículo     veic/placa   composite, needs the group "Motorista"
//   4 "Nome Motorista"      Motorista   moto/xNome   composite
//   5 "CFOP"                Transporte  ide/CFOP     -> CTE.CFOP, sent
#include "cce/ServicosItemCCe.h"
#include "cce/U_CartaCorrecaoEletronicaCTe.h"
#include "cce/U_CartaCorrecaoEletronicaDetalheCTe.h"
#include "database/TestDatabase.h"
#include "fakes/FakeManager.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"

#include "platform/db/Dataset.h"

#include <gtest/gtest.h>

namespace zorva::cce_test {

inline const QString kChave = QStringLiteral("42250111222333000181570010000001231000001234");
inline const QString kCondicaoUso = QStringLiteral("A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89");

struct ItemCCe {
    qint64 tag = 0;
    QString valor;
    QString antigo = QStringLiteral("antes");
    qint64 numeroItem = 1;
};

// The item editor's stand-in: each show appends the queued items, with the field's columns read
// from TAG_CCE_CTE as the real editor does, and records the group it was opened on.
class ItemEditorFalso : public TelaItemCartaCorrecao {
public:
    struct Estado {
        QList<QList<ItemCCe>> fila;
        QStringList grupos;
    };
    explicit ItemEditorFalso(Estado& estado) : estado_(estado) {}
    void mostrar(db::Dataset& itens, const QString& grupoInicial) override;

private:
    Estado& estado_;
};

class CartaCorrecao : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen over CT-e 10 after its entry checks, the list closed again at once (the screen
    // keeps its queries open).
    TF_CartaCorrecaoEletronicaCTe& abre(int idCte = 10);
    // A new letter in the editor (its id drawn) with these items in its cache.
    void novaCarta(const QList<ItemCCe>& itens);
    // Items appended to the editor's cache as the item editor does.
    void adiciona(const QList<ItemCCe>& itens);
    // The stored state a letter's processing may change: letters and items without their dates,
    // and the CT-e's corrected columns.
    QStringList estado();
    // Requests the fake received on this path (e.g. "/ManagerAPIWeb/cte/envia").
    QList<fakes::FakeRequest> pedidos(const QByteArray& caminho) const;

    test::TestDatabase db;
    test::ScriptedInteraction script;
    fakes::FakeManager manager;
    ItemEditorFalso::Estado itemEditor;
    std::unique_ptr<TF_CartaCorrecaoEletronicaCTe> tela;
    QString usuario;
};

} // namespace zorva::cce_test
