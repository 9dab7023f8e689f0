#pragma once
// Demo NF-es of the sales side, of the kinds the TX2 layout tells apart, and the dates of the
// technical notes. Needs the CT-e demo rows (loadCteDemoData): companies, entities, states,
// fiscal models, carriers and parameters.
//
//   1001 plain sale (layout 4.00): two items (CST 00, CST 10 with FCP ST), billing with two
//        instalments, two authorised parties, recipient and carrier e-mails, a sales
//        intermediary, an NF-e key named on its outgoing note
//   1002 devolution of seven documents: an authorised NF-e, a cancelled one, a paper note of
//        series "A1", a producer note, a CT-e, a fiscal coupon of register 7, an NFC-e; two
//        producer notes (one paper, one electronic); its entry note names two outgoing notes,
//        one of them already returned; the item returned by value
//   1003 import entry: an item with an import declaration of two additions
//   1004 export sale with its place of shipment; its item of 10 units leaves in a container of
//        goods bought from three entry NF-es (indirect export; one entry note still open) under
//        a drawback act
//   1005 fuel sold to a consumer of another state (ANP code, interstate difference)
//   1006 substitution: an item of CST 60 without retained base, an item of CST 70
//   1007 company 2 (layout 3.10, Simples Nacional): CSOSN 102, PIS by quantity
//   1008 a sale still in typing, ready for its first send: two items of CST 00
//   1010-1017 the documents 1002 refers to
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

inline constexpr int kDemoNFeDigitacao = 1008;

void loadNFeDemoData(db::Connection& connection);

} // namespace zorva::dbside
