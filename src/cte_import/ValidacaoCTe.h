#pragma once
// What an imported file must be before anything of it is written: a CT-e whose access key is its
// own (the check digit right, every part of the key the file's own identification) and whose
// protocol authorises it, in the environment the company emits in.
#include "ImportacaoCTe.h"

namespace zorva::db {
class Connection;
}

namespace zorva::cte_import {

// The 44 digits of the CT-e's access key ("infCte" attribute "Id" after "CTe"). Raises
// ErroImportacaoCTe, naming the element, for a key that is not 44 digits, whose check digit is
// wrong, or whose state, year and month, CNPJ, model, series, number, emission mode, numeric
// code or digit differ from the file's "ide" and "emit".
QString VerificaChaveAcesso(const ImportacaoCTe& importacao);

// The protocol ("protCTe"/"infProt") authorises this CT-e: its key is the CT-e's, its status is
// 100 or 150, the file holds no registered cancellation event of it, and a homologation CT-e
// ("tpAmb" 2) is accepted only by a company that emits in homologation. Raises
// ErroImportacaoCTe with the status and its reason otherwise.
void VerificaAutorizacao(const ImportacaoCTe& importacao, const QString& chave, bool empresaEmHomologacao);

// The company's CT-e parameters say it emits in homologation (environment 2).
bool EmpresaEmiteEmHomologacao(db::Connection& conexao, double empresa);

// Both checks, for the company of the import.
void VerificaCTeImportavel(const ImportacaoCTe& importacao, db::Connection& conexao, double empresa);

} // namespace zorva::cte_import
