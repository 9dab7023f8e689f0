#pragma once
// The letter fixture with the real item editor and the CT-e data its groups correct:
//   vehicles 11, 12, 13 (equipment 501, 502 "ABC-1234", 503) and equipment 504 "XYZ-9876" in the
//   register; driver 21 (employee code 600) and employee 700 with a licence valid on the CT-e's
//   day; NF-e documents 31 and 32; the start city Joinville (code 1) and Curitiba (code 2); the
//   sender 200 at its main address with rural property 900 as the CT-e's address; the dispatcher
//   300 (a company) and the person 400; the postal code 80020-310 of Curitiba in the local tables.
//
// Correctable fields of the composite groups: tags 20 to 34 (vehicle, 3 is the plate), 40 (the
// driver's CPF, 4 is the name), 50 to 55 (documents), 60 to 62 (start city), 70 to 78 (sender's
// address), 80 to 85 (dispatcher), 90 to 98 (dispatcher's address), 100 and 101 (insurance), 110
// (service type).
#include "FixtureCCe.h"

namespace zorva::cce_test {

inline const QString kChaveDoc1 = QStringLiteral("42250111222333000181550010000001231000001234");
inline const QString kChaveDoc2 = QStringLiteral("42250111222333000181550010000004561000004567");

class ItemEditor : public CartaCorrecao {
protected:
    void SetUp() override;

    // Opens the letter screen and a new letter, then the item editor through "Incluir Alteração",
    // driven by `acao`, which must end it (B_Grava or B_Sair); the messages are acknowledged in
    // this order while it is open.
    void incluir(const std::function<void(test::FormDriver&)>& acao, const QStringList& mensagens = {},
                 bool abreTela = true);
    // The items in the letter's list: "CAMPO_SEFAZ|VALOR_OLD|VALOR_ALTERADO|NUMERO|ID_ITEM|ENVIA".
    QStringList itens() const;

public:
    // Types into an edit after emptying it and leaves it for `proximo` (its exit runs).
    static void digita(test::FormDriver& f, const QString& edit, const QString& texto, const QString& proximo);
};

} // namespace zorva::cce_test
