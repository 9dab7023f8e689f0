-- Collection instructions a bank takes; CAMPO_MODIFICACAO names the title field an instruction
-- governs ('T' the discount, 'L' the local company, ...).
CREATE TABLE ZORVA_FIN.INSTRUCAO_COBRANCA (
    CODIGO_INSTRUCAO_COBRANCA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                  VARCHAR2(100),
    CAMPO_MODIFICACAO          VARCHAR2(1)
);
