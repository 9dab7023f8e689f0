// The per-bank layouts of the boleto pack, one row per sub-layout the pack builds (each bank, each
// carteira or agreement kind) and one per special remainder a bank's digit rule names. Every
// expected value was worked out by hand from the bank's published rule, written above its row:
// the weighted sum, its remainder and the digit the rule makes of it, then the FEBRABAN bar code
// (due factor, cents, modulus 11 over the 43 other digits) and the typeable line's three modulus-10
// digits. Due dates stand on both sides of 22/02/2025, when the factor went from 9999 back to 1000.
#include "BoletoPdf.h"

#include "main/CaseName.h"
#include "shell/CodigosBoleto.h"

#include <QDir>
#include <gtest/gtest.h>

namespace zorva {
namespace {

struct Leiaute {
    const char* nome;
    const char* banco;
    const char* agencia;
    const char* conta;
    const char* carteira;
    const char* codigoCedente;
    const char* convenio;
    const char* nossoNumero;
    const char* numeroDocumento;
    const char* parcela;
    bool cedente7posicoes;
    QDate vencimento;
    double valor;
    const char* campoLivre;
    const char* nossoNumeroImpresso;
    const char* codigoBarras;
    const char* linha;
};

// Rules, by bank:
// 001 Banco do Brasil: nosso número digit modulus 11, weights 2 to 9 from the right, 11 - remainder,
//     10 printed "X" and 11 as "0". Agreement of 4 digits: nosso número = agreement + 7 digits;
//     of 6: agreement + 5 digits, or (carteiras 16 and 18) a free nosso número of 17 digits without
//     digit, the free field being agreement + nosso número + service "21"; of 7: agreement + 10
//     digits without digit, free field 000000 + nosso número + carteira.
// 033 Santander: digit modulus 11, weights 2 to 9, remainder 0 or 1 gives 0, remainder 10 gives 1.
// 104 Caixa (SIGCB): the code's, the nosso número's and the free field's digits modulus 11,
//     weights 2 to 9, 11 - remainder, above 9 (remainders 0 and 1) as 0.
// 237 Bradesco: digit over carteira + nosso número, modulus 11, weights 2 to 7, remainder 0
//     gives 0 and remainder 1 gives "P".
// 341 Itaú: modulus 10 (weights 2 and 1 from the right, the digits of each product summed,
//     10 - remainder, remainder 0 as 0); the special carteiras 107, 122, 142, 143, 196 and 198 put
//     seu número and client code where agency and account stand.
// 756 Sicoob: digit over agency (4), client (10) and nosso número (7), weights 3, 1, 9, 7 from the
//     left, modulus 11, remainder 0 or 1 gives 0.
const Leiaute kLeiautes[] = {
    // nosso número 12340001013, weights 2..9 from the right: sum 66, remainder 0, 11 - 0 = 11 -> "0"
    // free field = nosso número + agência 3456 + conta 00098765 + carteira 18
    // bar code: factor 9999 (21/02/2025), 123457 cents; modulus 11 over the 43 digits: sum 859, remainder 1, digit 1
    // line: modulus 10 of 001912340 (sum 25) 5, 0010133456 (sum 27) 3, 0009876518 (sum 37) 3
    {"001 convenio 4", "1", "3456", "98765", "18", "", "1234", "1013", "1234", "", false, QDate(2025, 2, 21), 1234.565,
     "1234000101334560009876518", "12340001013-0",
     "00191999900001234571234000101334560009876518", "00191.23405 00101.334563 00098.765183 1 99990000123457"},
    // nosso número 12340001005, weights 2..9 from the right: sum 67, remainder 1, 11 - 1 = 10 -> "X"
    // free field = nosso número + agência 3456 + conta 00098765 + carteira 18
    // bar code: factor 1000 (22/02/2025), 15000 cents; modulus 11 over the 43 digits: sum 576, remainder 4, digit 7
    // line: modulus 10 of 001912340 (sum 25) 5, 0010053456 (sum 21) 9, 0009876518 (sum 37) 3
    {"001 convenio 4 resto 1 X", "1", "3456", "98765", "18", "", "1234", "1005", "1234", "", false, QDate(2025, 2, 22), 150.00,
     "1234000100534560009876518", "12340001005-X",
     "00197100000000150001234000100534560009876518", "00191.23405 00100.534569 00098.765183 7 10000000015000"},
    // nosso número 12345600055, weights 2..9 from the right: sum 159, remainder 5, 11 - 5 = 6 -> "6"
    // free field = nosso número + agência 3456 + conta 00098765 + carteira 17
    // bar code: factor 1016 (10/03/2025), 1 cents; modulus 11 over the 43 digits: sum 678, remainder 7, digit 4
    // line: modulus 10 of 001912345 (sum 26) 4, 6000553456 (sum 31) 9, 0009876517 (sum 35) 5
    {"001 convenio 6", "1", "3456", "98765", "17", "", "123456", "55", "1234", "", false, QDate(2025, 3, 10), 0.005,
     "1234560005534560009876517", "12345600055-6",
     "00194101600000000011234560005534560009876517", "00191.23454 60005.534569 00098.765175 4 10160000000001"},
    // nosso número 12345600044, weights 2..9 from the right: sum 154, remainder 0, 11 - 0 = 11 -> "0"
    // free field = nosso número + agência 3456 + conta 00098765 + carteira 17
    // bar code: factor 1016 (10/03/2025), 999999999 cents; modulus 11 over the 43 digits: sum 1081, remainder 3, digit 8
    // line: modulus 10 of 001912345 (sum 26) 4, 6000443456 (sum 37) 3, 0009876517 (sum 35) 5
    {"001 convenio 6 resto 0", "1", "3456", "98765", "17", "", "123456", "44", "1234", "", false, QDate(2025, 3, 10), 9999999.99,
     "1234560004434560009876517", "12345600044-0",
     "00198101609999999991234560004434560009876517", "00191.23454 60004.434563 00098.765175 8 10160999999999"},
    // nosso número 12345600053, weights 2..9 from the right: sum 155, remainder 1, 11 - 1 = 10 -> "X"
    // free field = nosso número + agência 3456 + conta 00098765 + carteira 17
    // bar code: factor 1016 (10/03/2025), 1000 cents; modulus 11 over the 43 digits: sum 665, remainder 5, digit 6
    // line: modulus 10 of 001912345 (sum 26) 4, 6000533456 (sum 36) 4, 0009876517 (sum 35) 5
    {"001 convenio 6 resto 1 X", "1", "3456", "98765", "17", "", "123456", "53", "1234", "", false, QDate(2025, 3, 10), 10.00,
     "1234560005334560009876517", "12345600053-X",
     "00196101600000010001234560005334560009876517", "00191.23454 60005.334564 00098.765175 6 10160000001000"},
    // agreement 123456, free nosso número 12345678901234567 (17 digits, no check digit), service "21"
    // free field = agreement + nosso número + 21
    // bar code: factor 1016 (10/03/2025), 32109 cents; modulus 11 over the 43 digits: sum 744, remainder 7, digit 4
    // line: modulus 10 of 001912345 (sum 26) 4, 6123456789 (sum 49) 1, 0123456721 (sum 30) 0
    {"001 convenio 6 servico 21", "1", "3456", "98765", "18", "", "123456", "12345678901234567", "1234", "", false, QDate(2025, 3, 10), 321.09,
     "1234561234567890123456721", "12345678901234567",
     "00194101600000321091234561234567890123456721", "00191.23454 61234.567891 01234.567210 4 10160000032109"},
    // agreement 123456, free nosso número 00000000000987654 (17 digits, no check digit), service "21"
    // free field = agreement + nosso número + 21
    // bar code: factor 9999 (21/02/2025), 32109 cents; modulus 11 over the 43 digits: sum 793, remainder 1, digit 1
    // line: modulus 10 of 001912345 (sum 26) 4, 6000000000 (sum 6) 4, 0098765421 (sum 43) 7
    {"001 convenio 6 servico 21 carteira 16", "1", "3456", "98765", "16", "", "123456", "987654", "1234", "", false, QDate(2025, 2, 21), 321.09,
     "1234560000000000098765421", "00000000000987654",
     "00191999900000321091234560000000000098765421", "00191.23454 60000.000004 00987.654217 1 99990000032109"},
    // nosso número 000001234583, weights 2..9: sum 110, remainder 0 -> 0
    // free field = 9 + code 0707077 + nosso número and digit + IOF 0 + carteira 101
    // bar code: factor 9999 (21/02/2025), 9999 cents; modulus 11 over the 43 digits: sum 823, remainder 9, digit 2
    // line: modulus 10 of 033990707 (sum 37) 3, 0770000012 (sum 17) 3, 3458300101 (sum 30) 0
    {"033 resto 0", "33", "1333", "", "101", "0707077", "", "1234583", "1234", "", false, QDate(2025, 2, 21), 99.99,
     "9070707700000123458300101", "000001234583-0",
     "03392999900000099999070707700000123458300101", "03399.07073 07700.000123 34583.001010 2 99990000009999"},
    // nosso número 000001234575, weights 2..9: sum 111, remainder 1 -> 0
    // free field = 9 + code 0707077 + nosso número and digit + IOF 0 + carteira 101
    // bar code: factor 1000 (22/02/2025), 9999 cents; modulus 11 over the 43 digits: sum 603, remainder 9, digit 2
    // line: modulus 10 of 033990707 (sum 37) 3, 0770000012 (sum 17) 3, 3457500101 (sum 30) 0
    {"033 resto 1", "33", "1333", "", "101", "0707077", "", "1234575", "1234", "", false, QDate(2025, 2, 22), 99.99,
     "9070707700000123457500101", "000001234575-0",
     "03392100000000099999070707700000123457500101", "03399.07073 07700.000123 34575.001010 2 10000000009999"},
    // nosso número 000001234574, weights 2..9: sum 109, remainder 10 -> 1
    // free field = 9 + code 0707077 + nosso número and digit + IOF 0 + carteira 102
    // bar code: factor 1016 (10/03/2025), 123457 cents; modulus 11 over the 43 digits: sum 579, remainder 7, digit 4
    // line: modulus 10 of 033990707 (sum 37) 3, 0770000012 (sum 17) 3, 3457410102 (sum 33) 7
    {"033 resto 10", "33", "1333", "", "102", "0707077", "", "1234574", "1234", "", false, QDate(2025, 3, 10), 1234.565,
     "9070707700000123457410102", "000001234574-1",
     "03394101600001234579070707700000123457410102", "03399.07073 07700.000123 34574.101027 4 10160000123457"},
    // code 123456, weights 2..9: sum 77, remainder 0 -> 0
    // interleaved: code, nn[3..5] 000, nn[1] 1, nn[6..8] 000, nn[2] 4, nn[9..17] 000000042
    // free field 123456000010004000000042, weights 2..9: sum 154, remainder 0 -> 0
    // nosso número 14000000000000042, weights 2..9: sum 54, remainder 10 -> 1
    // bar code: factor 1016 (10/03/2025), 15000 cents; modulus 11 over the 43 digits: sum 352, remainder 0, digit 1
    // line: modulus 10 of 104912345 (sum 34) 6, 6000010004 (sum 16) 4, 0000000420 (sum 10) 0
    {"104 codigo 6 resto 0", "104", "1565", "", "1", "123456", "", "42", "1234", "", false, QDate(2025, 3, 10), 150.00,
     "1234560000100040000000420", "14000000000000042-1",
     "10491101600000150001234560000100040000000420", "10491.23456 60000.100044 00000.004200 1 10160000015000"},
    // code 123465, weights 2..9: sum 78, remainder 1 -> 0
    // interleaved: code, nn[3..5] 000, nn[1] 1, nn[6..8] 000, nn[2] 4, nn[9..17] 000000043
    // free field 123465000010004000000043, weights 2..9: sum 157, remainder 3 -> 8
    // nosso número 14000000000000043, weights 2..9: sum 56, remainder 1 -> 0
    // bar code: factor 9999 (21/02/2025), 1 cents; modulus 11 over the 43 digits: sum 528, remainder 0, digit 1
    // line: modulus 10 of 104912346 (sum 36) 4, 5000010004 (sum 15) 5, 0000000438 (sum 18) 2
    {"104 codigo 6 resto 1", "104", "1565", "", "1", "123465", "", "43", "1234", "", false, QDate(2025, 2, 21), 0.005,
     "1234650000100040000000438", "14000000000000043-0",
     "10491999900000000011234650000100040000000438", "10491.23464 50000.100045 00000.004382 1 99990000000001"},
    // code of 7 digits 1234567
    // interleaved: code, nn[3..5] 000, nn[1] 1, nn[6..8] 000, nn[2] 4, nn[9..17] 000000042
    // free field 123456700010004000000042, weights 2..9: sum 175, remainder 10 -> 1
    // nosso número 14000000000000042, weights 2..9: sum 54, remainder 10 -> 1
    // bar code: factor 1016 (10/03/2025), 15000 cents; modulus 11 over the 43 digits: sum 382, remainder 8, digit 3
    // line: modulus 10 of 104912345 (sum 34) 6, 6700010004 (sum 21) 9, 0000000421 (sum 12) 8
    {"104 codigo 7", "104", "1565", "", "1", "1234567", "", "42", "1234", "", true, QDate(2025, 3, 10), 150.00,
     "1234567000100040000000421", "14000000000000042-1",
     "10493101600000150001234567000100040000000421", "10491.23456 67000.100049 00000.004218 3 10160000015000"},
    // code of 7 digits 7654321
    // interleaved: code, nn[3..5] 000, nn[1] 2, nn[6..8] 000, nn[2] 4, nn[9..17] 000012345
    // free field 765432100020004000012345, weights 2..9: sum 272, remainder 8 -> 3
    // nosso número 24000000000012345, weights 2..9: sum 90, remainder 2 -> 9
    // bar code: factor 1000 (22/02/2025), 999999999 cents; modulus 11 over the 43 digits: sum 795, remainder 3, digit 8
    // line: modulus 10 of 104976543 (sum 41) 9, 2100020004 (sum 16) 4, 0000123453 (sum 27) 3
    {"104 codigo 7 nosso numero 17", "104", "1565", "", "1", "7654321", "", "24000000000012345", "1234", "", true, QDate(2025, 2, 22), 9999999.99,
     "7654321000200040000123453", "24000000000012345-9",
     "10498100009999999997654321000200040000123453", "10497.65439 21000.200044 00001.234533 8 10000999999999"},
    // carteira+nosso número 0912345678901, weights 2..7 from the right: sum 275, remainder 0 -> "0" (weights 2..9 would give sum 299, "9")
    // free field = agência + carteira + nosso número + conta 0039232 + 0
    // bar code: factor 9999 (21/02/2025), 828000 cents; modulus 11 over the 43 digits: sum 1004, remainder 3, digit 8
    // line: modulus 10 of 237902780 (sum 36) 4, 9123456789 (sum 52) 8, 0100392320 (sum 24) 6
    {"237 resto 0", "237", "0278", "39232", "09", "", "", "12345678901", "1234", "", false, QDate(2025, 2, 21), 8280.00,
     "0278091234567890100392320", "09/12345678901-0",
     "23798999900008280000278091234567890100392320", "23790.27804 91234.567898 01003.923206 8 99990000828000"},
    // carteira+nosso número 0912345678907, weights 2..7 from the right: sum 287, remainder 1 -> "P" (weights 2..9 would give sum 311, "8")
    // free field = agência + carteira + nosso número + conta 0039232 + 0
    // bar code: factor 1000 (22/02/2025), 828000 cents; modulus 11 over the 43 digits: sum 790, remainder 9, digit 2
    // line: modulus 10 of 237902780 (sum 36) 4, 9123456789 (sum 52) 8, 0700392320 (sum 27) 3
    {"237 resto 1 P", "237", "0278", "39232", "09", "", "", "12345678907", "1234", "", false, QDate(2025, 2, 22), 8280.00,
     "0278091234567890700392320", "09/12345678907-P",
     "23792100000008280000278091234567890700392320", "23790.27804 91234.567898 07003.923203 2 10000000828000"},
    // carteira+nosso número 0912345678902, weights 2..7 from the right: sum 277, remainder 2 -> "9" (weights 2..9 would give sum 301, "7")
    // free field = agência + carteira + nosso número + conta 0039232 + 0
    // bar code: factor 1016 (10/03/2025), 123457 cents; modulus 11 over the 43 digits: sum 791, remainder 10, digit 1
    // line: modulus 10 of 237902780 (sum 36) 4, 9123456789 (sum 52) 8, 0200392320 (sum 26) 4
    {"237 pesos 2 a 7", "237", "0278", "39232", "09", "", "", "12345678902", "1234", "", false, QDate(2025, 3, 10), 1234.565,
     "0278091234567890200392320", "09/12345678902-9",
     "23791101600001234570278091234567890200392320", "23790.27804 91234.567898 02003.923204 1 10160000123457"},
    // DAC of nosso número over agência+conta+carteira+nosso número 02930132810900000158, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 61 -> 9
    // DAC of agência+conta 029301328, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 30 -> 0
    // free field = carteira + nosso número + DAC + agência + conta + DAC + 000
    // bar code: factor 9999 (21/02/2025), 2980 cents; modulus 11 over the 43 digits: sum 828, remainder 3, digit 8
    // line: modulus 10 of 341910900 (sum 32) 8, 0001589029 (sum 34) 6, 3013280000 (sum 19) 1
    {"341 carteira 109", "341", "0293", "01328", "109", "", "", "158", "1234", "", false, QDate(2025, 2, 21), 29.80,
     "1090000015890293013280000", "109/00000158-9",
     "34198999900000029801090000015890293013280000", "34191.09008 00015.890296 30132.800001 8 99990000002980"},
    // DAC of nosso número over agência+conta+carteira+nosso número 02930132810900000167, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 60 -> 0
    // DAC of agência+conta 029301328, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 30 -> 0
    // free field = carteira + nosso número + DAC + agência + conta + DAC + 000
    // bar code: factor 1000 (22/02/2025), 2980 cents; modulus 11 over the 43 digits: sum 540, remainder 1, digit 1
    // line: modulus 10 of 341910900 (sum 32) 8, 0001670029 (sum 24) 6, 3013280000 (sum 19) 1
    {"341 carteira 109 soma multipla de 10", "341", "0293", "01328", "109", "", "", "167", "1234", "", false, QDate(2025, 2, 22), 29.80,
     "1090000016700293013280000", "109/00000167-0",
     "34191100000000029801090000016700293013280000", "34191.09008 00016.700296 30132.800001 1 10000000002980"},
    // DAC of nosso número over carteira+nosso número 16800000158, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 29 -> 1
    // DAC of agência+conta 029301328, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 30 -> 0
    // free field = carteira + nosso número + DAC + agência + conta + DAC + 000
    // bar code: factor 1016 (10/03/2025), 2980 cents; modulus 11 over the 43 digits: sum 628, remainder 1, digit 1
    // line: modulus 10 of 341916800 (sum 36) 4, 0001581029 (sum 26) 4, 3013280000 (sum 19) 1
    {"341 carteira 168", "341", "0293", "01328", "168", "", "", "158", "1234", "", false, QDate(2025, 3, 10), 29.80,
     "1680000015810293013280000", "168/00000158-1",
     "34191101600000029801680000015810293013280000", "34191.68004 00015.810294 30132.800001 1 10160000002980"},
    // DAC of nosso número over carteira+nosso número 12612345678, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 45 -> 5
    // DAC of agência+conta 029301328, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 30 -> 0
    // free field = carteira + nosso número + DAC + agência + conta + DAC + 000
    // bar code: factor 1016 (10/03/2025), 1 cents; modulus 11 over the 43 digits: sum 611, remainder 6, digit 5
    // line: modulus 10 of 341912612 (sum 33) 7, 3456785029 (sum 49) 1, 3013280000 (sum 19) 1
    {"341 carteira 126", "341", "0293", "01328", "126", "", "", "12345678", "1234", "", false, QDate(2025, 3, 10), 0.005,
     "1261234567850293013280000", "126/12345678-5",
     "34195101600000000011261234567850293013280000", "34191.26127 34567.850291 30132.800001 5 10160000000001"},
    // DAC of nosso número over agência+conta+carteira+nosso número 02930132819800000158, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 68 -> 2
    // DAC of carteira+nosso número+seu número+cliente 19800000158123456754321, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 78 -> 2
    // free field = those 23 digits + DAC + 0
    // bar code: factor 1016 (10/03/2025), 123457 cents; modulus 11 over the 43 digits: sum 756, remainder 8, digit 3
    // line: modulus 10 of 341919800 (sum 39) 1, 0001581234 (sum 30) 0, 5675432120 (sum 32) 8
    {"341 carteira 198", "341", "0293", "01328", "198", "54321", "", "158", "1234567", "", false, QDate(2025, 3, 10), 1234.565,
     "1980000015812345675432120", "198/00000158-2",
     "34193101600001234571980000015812345675432120", "34191.98001 00015.812340 56754.321208 3 10160000123457"},
    // DAC of nosso número over agência+conta+carteira+nosso número 02930132810712345678, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 81 -> 9
    // DAC of carteira+nosso número+seu número+cliente 10712345678000004200012, modulus 10 (weights 2,1 from the right, digits of the products summed): sum 60 -> 0
    // free field = those 23 digits + DAC + 0
    // bar code: factor 9999 (21/02/2025), 999999999 cents; modulus 11 over the 43 digits: sum 1065, remainder 9, digit 2
    // line: modulus 10 of 341910712 (sum 33) 7, 3456780000 (sum 33) 7, 0420001200 (sum 15) 5
    {"341 carteira 107", "341", "0293", "01328", "107", "12", "", "12345678", "42", "", false, QDate(2025, 2, 21), 9999999.99,
     "1071234567800000420001200", "107/12345678-9",
     "34192999909999999991071234567800000420001200", "34191.07127 34567.800007 04200.012005 2 99990999999999"},
    // agência+cliente(10)+nosso número 306900012345670000021, weights 3,1,9,7 from the left: sum 255, remainder 2 -> 9
    // free field = carteira 1 + agência + modalidade 01 + cliente 1234567 + nosso número and digit + parcela 001
    // bar code: factor 1016 (10/03/2025), 9990 cents; modulus 11 over the 43 digits: sum 683, remainder 1, digit 1
    // line: modulus 10 of 756913069 (sum 42) 8, 0112345670 (sum 33) 7, 0000219001 (sum 15) 5
    {"756 carteira 1", "756", "3069", "", "1", "1234567", "", "21", "1234", "001", false, QDate(2025, 3, 10), 99.90,
     "1306901123456700000219001", "0000021-9",
     "75691101600000099901306901123456700000219001", "75691.30698 01123.456707 00002.190015 1 10160000009990"},
    // agência+cliente(10)+nosso número 306900012345670000024, weights 3,1,9,7 from the left: sum 264, remainder 0 -> 0
    // free field = carteira 1 + agência + modalidade 01 + cliente 1234567 + nosso número and digit + parcela 001
    // bar code: factor 9999 (21/02/2025), 9990 cents; modulus 11 over the 43 digits: sum 846, remainder 10, digit 1
    // line: modulus 10 of 756913069 (sum 42) 8, 0112345670 (sum 33) 7, 0000240001 (sum 12) 8
    {"756 resto 0", "756", "3069", "", "1", "1234567", "", "24", "1234", "001", false, QDate(2025, 2, 21), 99.90,
     "1306901123456700000240001", "0000024-0",
     "75691999900000099901306901123456700000240001", "75691.30698 01123.456707 00002.400018 1 99990000009990"},
    // agência+cliente(10)+nosso número 306900012345670000028, weights 3,1,9,7 from the left: sum 276, remainder 1 -> 0
    // free field = carteira 1 + agência + modalidade 01 + cliente 1234567 + nosso número and digit + parcela 002
    // bar code: factor 1000 (22/02/2025), 9990 cents; modulus 11 over the 43 digits: sum 646, remainder 8, digit 3
    // line: modulus 10 of 756913069 (sum 42) 8, 0112345670 (sum 33) 7, 0000280002 (sum 13) 7
    {"756 resto 1", "756", "3069", "", "1", "1234567", "", "28", "1234", "002", false, QDate(2025, 2, 22), 99.90,
     "1306901123456700000280002", "0000028-0",
     "75693100000000099901306901123456700000280002", "75691.30698 01123.456707 00002.800027 3 10000000009990"},
    // agência+cliente(10)+nosso número 306900012345670000021, weights 3,1,9,7 from the left: sum 255, remainder 2 -> 9
    // free field = carteira 1 + agência + modalidade 02 + cliente 1234567 + nosso número and digit + parcela 001
    // bar code: factor 1016 (10/03/2025), 9990 cents; modulus 11 over the 43 digits: sum 687, remainder 5, digit 6
    // line: modulus 10 of 756913069 (sum 42) 8, 0212345670 (sum 35) 5, 0000219001 (sum 15) 5
    {"756 carteira 1/02", "756", "3069", "", "1/02", "1234567", "", "21", "1234", "001", false, QDate(2025, 3, 10), 99.90,
     "1306902123456700000219001", "0000021-9",
     "75696101600000099901306902123456700000219001", "75691.30698 02123.456705 00002.190015 6 10160000009990"},
    // agência+cliente(10)+nosso número 306900012345670000021, weights 3,1,9,7 from the left: sum 255, remainder 2 -> 9
    // free field = carteira 3 + agência + modalidade 03 + cliente 1234567 + nosso número and digit + parcela 001
    // bar code: factor 1016 (10/03/2025), 9990 cents; modulus 11 over the 43 digits: sum 695, remainder 2, digit 9
    // line: modulus 10 of 756933069 (sum 46) 4, 0312345670 (sum 37) 3, 0000219001 (sum 15) 5
    {"756 carteira 3/03", "756", "3069", "", "3-03", "1234567", "", "21", "1234", "001", false, QDate(2025, 3, 10), 99.90,
     "3306903123456700000219001", "0000021-9",
     "75699101600000099903306903123456700000219001", "75693.30694 03123.456703 00002.190015 9 10160000009990"},
};

gb::TgbTitulo titulo(const Leiaute& caso)
{
    gb::TgbTitulo t = test::tituloExemplo();
    t.Cedente.ContaBancaria.Banco.Codigo = QString::fromLatin1(caso.banco);
    t.Cedente.ContaBancaria.CodigoAgencia = QString::fromLatin1(caso.agencia);
    t.Cedente.ContaBancaria.NumeroConta = QString::fromLatin1(caso.conta);
    t.Cedente.CodigoCedente = QString::fromLatin1(caso.codigoCedente);
    t.Cedente.CodigoConvenio = QString::fromLatin1(caso.convenio);
    t.Cedente.Cedente7posicoes = caso.cedente7posicoes;
    t.Carteira = QString::fromLatin1(caso.carteira);
    t.NossoNumero = QString::fromLatin1(caso.nossoNumero);
    t.NumeroDocumento = QString::fromLatin1(caso.numeroDocumento);
    t.Parcela = QString::fromLatin1(caso.parcela);
    t.DataVencimento = caso.vencimento;
    t.DataDocumento = QDate(2025, 2, 1);
    t.ValorDocumento = caso.valor;
    return t;
}

class LeiautesDosBancos : public ::testing::TestWithParam<Leiaute> {};

TEST_P(LeiautesDosBancos, CampoLivreNossoNumeroCodigoDeBarrasELinha)
{
    const Leiaute& caso = GetParam();
    const gb::TgbTitulo t = titulo(caso);
    EXPECT_EQ(t.CampoLivre(), QString::fromLatin1(caso.campoLivre));
    EXPECT_EQ(t.NossoNumeroComDigito(), QString::fromLatin1(caso.nossoNumeroImpresso));
    const gb::TgbCodigoBarra codigos = t.CodigoBarra();
    EXPECT_EQ(codigos.Codigo, QString::fromLatin1(caso.codigoBarras));
    EXPECT_EQ(codigos.LinhaDigitavel, QString::fromLatin1(caso.linha));
}

// The line as printed reads back to the bar code, and the same line with any one of its check
// digits changed (each field's and the general one) is refused.
TEST_P(LeiautesDosBancos, LinhaComUmDigitoErradoERecusada)
{
    const Leiaute& caso = GetParam();
    const QString linha = QString::fromLatin1(caso.linha);
    EXPECT_EQ(CodigoBarrasDaLinhaDigitavel(linha), QString::fromLatin1(caso.codigoBarras));
    // Positions of the four check digits in the printed line "AAAAA.AAAAX BBBBB.BBBBBY ...".
    for (const int posicao : {10, 23, 36, 38}) {
        QString errada = linha;
        errada[posicao] = QChar(u'0' + (errada[posicao].digitValue() + 1) % 10);
        EXPECT_THROW(CodigoBarrasDaLinhaDigitavel(errada), ErroCodigoBoleto) << errada.toStdString();
    }
    QString codigoErrado = QString::fromLatin1(caso.codigoBarras);
    codigoErrado[4] = QChar(u'0' + (codigoErrado[4].digitValue() + 1) % 10);
    EXPECT_THROW(LinhaDigitavelDoCodigoBarras(codigoErrado), ErroCodigoBoleto);
}

// Rendered to PDF, the boleto's bar code reads back (zbarimg) as the 44 digits of the row.
TEST_P(LeiautesDosBancos, PdfTrazOCodigoDeBarrasDaTabela)
{
    const Leiaute& caso = GetParam();
    const gb::TgbTitulo t = titulo(caso);
    QTemporaryDir pasta;
    QStringList instrucoes;
    const QString pdf = t.GerarPDF(pasta.path(), instrucoes);
    const test::LeituraPdf lido = test::lePdf(pdf, pasta);
    EXPECT_EQ(lido.codigoBarras, QString::fromLatin1(caso.codigoBarras));
    EXPECT_TRUE(lido.texto.contains(QString::fromLatin1(caso.linha))) << lido.texto.toStdString();
    EXPECT_TRUE(lido.texto.contains(QString::fromLatin1(caso.nossoNumeroImpresso))) << lido.texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SubLeiautes, LeiautesDosBancos, ::testing::ValuesIn(kLeiautes), test::CaseName());

// Sub-layouts the pack does not build are refused with a message naming what is missing or not
// issued, never given the bar code of another layout.
struct Recusa {
    const char* nome;
    const char* leiaute; // the row of kLeiautes the title starts from
    void (*muda)(gb::TgbTitulo&);
    const char* mensagem;
};

const Recusa kRecusas[] = {
    {"001 convenio de 8 digitos", "001 convenio 4", [](gb::TgbTitulo& t) { t.Cedente.CodigoConvenio = QStringLiteral("12345678"); },
     "O convênio do Banco do Brasil deve ter 4, 6 ou 7 dígitos."},
    {"001 nosso numero livre fora das carteiras 16 e 18", "001 convenio 6 servico 21",
     [](gb::TgbTitulo& t) { t.Carteira = QStringLiteral("17"); },
     "O nosso número livre de 17 dígitos do Banco do Brasil (serviço 21) só existe nas carteiras 16 e 18; a carteira 17 usa o "
     "nosso número de 5 dígitos após o convênio."},
    {"104 codigo SICOB de 11 digitos", "104 codigo 6 resto 0",
     [](gb::TgbTitulo& t) { t.Cedente.CodigoCedente = QStringLiteral("12345678901"); },
     "O código do beneficiário da Caixa de 11 dígitos (leiaute SICOB) não é mais emitido pelo banco; a geração local usa o "
     "código SIGCB de 6 ou 7 dígitos."},
    {"104 nosso numero SINCO de 18 digitos", "104 codigo 6 resto 0",
     [](gb::TgbTitulo& t) { t.NossoNumero = QStringLiteral("900000000000000042"); },
     "O nosso número de 18 dígitos da Caixa (leiaute SINCO) não é mais emitido pelo banco; a geração local usa o nosso número "
     "de 17 dígitos do leiaute SIGCB."},
    {"104 codigo de 7 digitos sem a marca de 7 posicoes", "104 codigo 7",
     [](gb::TgbTitulo& t) { t.Cedente.Cedente7posicoes = false; }, "O código do beneficiário \"1234567\" excede 6 dígitos."},
    {"341 carteira especial sem seu numero", "341 carteira 198", [](gb::TgbTitulo& t) { t.NumeroDocumento = QStringLiteral(" "); },
     "A carteira 198 do Itaú exige o número do documento (seu número) do título."},
    {"341 carteira especial sem codigo do cliente", "341 carteira 107",
     [](gb::TgbTitulo& t) { t.Cedente.CodigoCedente = QStringLiteral("000000000"); },
     "A carteira 107 do Itaú exige o código do cliente (código do beneficiário da conta)."},
    {"341 seu numero que nao e numero", "341 carteira 198", [](gb::TgbTitulo& t) { t.NumeroDocumento = QStringLiteral("NF 12-1"); },
     "O número do documento (seu número) \"NF 12-1\" deve conter apenas números."},
    {"341 codigo do cliente de 6 digitos", "341 carteira 198",
     [](gb::TgbTitulo& t) { t.Cedente.CodigoCedente = QStringLiteral("654321"); }, "O código do cliente \"654321\" excede 5 dígitos."},
    {"756 modalidade que o banco nao tem", "756 carteira 1", [](gb::TgbTitulo& t) { t.Carteira = QStringLiteral("1/05"); },
     "A modalidade 05 do Sicoob não existe no leiaute do banco (01, 02 ou 03)."},
    {"756 carteira sem modalidade", "756 carteira 1", [](gb::TgbTitulo& t) { t.Carteira = QStringLiteral("3"); },
     "Informe a modalidade da carteira 3 do Sicoob (carteira/modalidade, como em 3/03)."},
    {"756 carteira 3 com zero sem modalidade", "756 carteira 1", [](gb::TgbTitulo& t) { t.Carteira = QStringLiteral("03"); },
     "Informe a modalidade da carteira 3 do Sicoob (carteira/modalidade, como em 3/03)."},
    {"756 carteira mal escrita", "756 carteira 1", [](gb::TgbTitulo& t) { t.Carteira = QStringLiteral("1/1"); },
     "A carteira \"1/1\" do Sicoob deve ser escrita carteira/modalidade, como em 1/01."},
};

const Leiaute& leiaute(const char* nome)
{
    for (const Leiaute& l : kLeiautes)
        if (QLatin1String(l.nome) == QLatin1String(nome))
            return l;
    throw std::logic_error(nome);
}

class RecusasDosLeiautes : public ::testing::TestWithParam<Recusa> {};

TEST_P(RecusasDosLeiautes, MensagemEnadaGerado)
{
    const Recusa& caso = GetParam();
    gb::TgbTitulo t = titulo(leiaute(caso.leiaute));
    caso.muda(t);
    try {
        t.CodigoBarra();
        FAIL() << "accepted: " << t.CampoLivre().toStdString();
    } catch (const gb::ErroBoleto& erro) {
        EXPECT_EQ(erro.mensagem(), QString::fromUtf8(caso.mensagem));
    }
    QTemporaryDir pasta;
    QStringList instrucoes;
    EXPECT_THROW(t.GerarPDF(pasta.path(), instrucoes), gb::ErroBoleto);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Recusas, RecusasDosLeiautes, ::testing::ValuesIn(kRecusas), test::CaseName());

// Money in whole cents, as the decimal form of the double shows it, half a cent rounded up (away
// from zero): the bar code's ten value digits and the printed amounts.
struct Centavos {
    const char* nome;
    double valor;
    qint64 centavos;
    const char* noCodigo; // positions 10 to 19 of the bar code
};

const Centavos kCentavos[] = {
    {"meio centavo", 0.005, 1, "0000000001"},
    {"menos de meio centavo", 0.004999, 0, "0000000000"},
    {"meio centavo acima de mil", 1234.565, 123457, "0000123457"},
    {"maior valor do titulo", 9999999.99, 999999999, "0999999999"},
    {"soma binaria inexata", 0.1 + 0.2, 30, "0000000030"},
    // Doubles just below the half cent (1,00499999999999989... and 0,28499999999999997...):
    // rounded on their decimal form, not on the binary value times 100.
    {"meio centavo abaixo no binario", 1.005, 101, "0000000101"},
    {"meio centavo abaixo no binario sem inteiros", 0.285, 29, "0000000029"},
    {"meio centavo acima do maior valor", 9999999.995, 1000000000, "1000000000"},
    {"meio centavo negativo", -0.005, -1, ""},
};

class ValoresEmCentavos : public ::testing::TestWithParam<Centavos> {};

TEST_P(ValoresEmCentavos, CentavosExatosNoCodigoDeBarras)
{
    const Centavos& caso = GetParam();
    const gb::TgbValor valor = caso.valor;
    EXPECT_EQ(valor.centavos(), caso.centavos);
    if (!*caso.noCodigo)
        return;
    gb::TgbTitulo t = titulo(leiaute("341 carteira 109"));
    t.ValorDocumento = caso.valor;
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(9, 10), QString::fromLatin1(caso.noCodigo));
}

INSTANTIATE_TEST_SUITE_P(Valores, ValoresEmCentavos, ::testing::ValuesIn(kCentavos), test::CaseName());

// An amount that rounds to no cent prints no line of "R$ 0,00"; half a cent prints one cent.
TEST(ValoresEmCentavos, JurosDeMenosDeMeioCentavoNaoViramLinhaDeZero)
{
    gb::TgbTitulo t = titulo(leiaute("341 carteira 109"));
    t.ValorMoraJuros = 0.004;
    t.ValorAbatimento = 0.0049;
    EXPECT_EQ(t.InstrucoesImpressas(), QStringList());
    t.ValorMoraJuros = 0.005;
    t.ValorAbatimento = 1234.565;
    EXPECT_EQ(t.InstrucoesImpressas(), (QStringList{QStringLiteral("Após o vencimento cobrar juros de R$ 0,01 ao dia."),
                                                    QStringLiteral("Conceder abatimento de R$ 1.234,57.")}));
}

// The simple carteira written with a leading zero is the same carteira 1 with modality 01.
TEST(LeiautesDosBancos, Sicoob01EACarteira1)
{
    gb::TgbTitulo t = titulo(leiaute("756 carteira 1"));
    t.Carteira = QStringLiteral("01");
    EXPECT_EQ(t.CampoLivre(), QString::fromLatin1(leiaute("756 carteira 1").campoLivre));
}

// The due factor counts the days from 07/10/1997: a due date on that day has no factor and is
// refused; the day after is factor 1 (by hand: one day), 21/02/2025 the last 9999 (9999 days),
// 22/02/2025 restarts at 1000.
TEST(FatorDeVencimento, LimitesDaDataBaseEDoRecomeco)
{
    gb::TgbTitulo t = titulo(leiaute("341 carteira 109"));
    t.DataVencimento = QDate(1997, 10, 7);
    EXPECT_THROW(t.CodigoBarra(), ErroCodigoBoleto);
    const struct {
        QDate vencimento;
        const char* fator;
    } limites[] = {{QDate(1997, 10, 8), "0001"}, {QDate(2025, 2, 21), "9999"}, {QDate(2025, 2, 22), "1000"}, {QDate(2025, 2, 23), "1001"}};
    for (const auto& limite : limites) {
        t.DataVencimento = limite.vencimento;
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(5, 4), QLatin1String(limite.fator)) << limite.vencimento.toString().toStdString();
    }
}

} // namespace
} // namespace zorva
