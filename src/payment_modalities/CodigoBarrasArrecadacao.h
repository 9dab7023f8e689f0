#pragma once
// The collection bar code of utility bills and taxes (the FEBRABAN layout for collections): 44
// digits, the first the product, the second the segment, the third the value identifier (6 or 7:
// modulus 10, anything else modulus 11), the fourth the general check digit, 5-15 the value in
// cents, and a due date "AAAAMMDD" at 20-27 (at 24-31 for segment 6, whose 16-23 hold the
// company's CNPJ root). The typeable line is the code in four blocks of 11 digits, each followed
// by its own check digit (48 digits).
#include <QDateTime>
#include <QString>

namespace zorva {

struct TCodBarFEBRABAN {
    QString codigoBarra;
    QString linhaDigitavelBloco1;
    QString linhaDigitavelBloco2;
    QString linhaDigitavelBloco3;
    QString linhaDigitavelBloco4;
    // Null when the code carries no usable due date.
    QDateTime DataVencimento;
    double Valor = 0;
};

enum class FalhaCodBarFEBRABAN { Nenhuma, Quantidade, NaoNumerico, Digito };

struct AnaliseCodBarFEBRABAN {
    TCodBarFEBRABAN codigo;
    FalhaCodBarFEBRABAN falha = FalhaCodBarFEBRABAN::Nenhuma;
};

// Digits only (an empty text too).
bool SoDigitos(const QString& texto);
// 10 or 11, by the code's value identifier.
int ModuloCodBar(const QString& codigo);
// The check digit of a block of the typeable line (its first 11 digits) in the code's modulus.
int DigitoBlocoCodBar(const QString& bloco, int modulo);
// Checks and splits a code without telling anyone: 44 digits, the general check digit right;
// the due date kept only when it is not before the emission date (a null emission date keeps
// any date).
AnaliseCodBarFEBRABAN AnalisaCodBarFEBRABAN(const QString& codigo, const QDateTime& emissao);
// The same, showing the failure's message and ending the action with the silent abort.
TCodBarFEBRABAN DecompoeCodBarFEBRABAN(const QString& codigo, const QDateTime& emissao);
// The code gives a due date the user need not type.
bool TemVencimentoCodBar(const QString& codigo, const QDateTime& emissao);
// The message of a failure; empty for none.
QString MensagemFalhaCodBar(FalhaCodBarFEBRABAN falha);

} // namespace zorva
