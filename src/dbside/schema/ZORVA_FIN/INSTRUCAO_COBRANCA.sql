-- Collection instructions a bank takes; CAMPO_MODIFICACAO names the title field an instruction
-- governs ('T' the discount, 'L' the local company, 'V' the value, 'I' the collection species).
CREATE TABLE ZORVA_FIN.INSTRUCAO_COBRANCA (
    CODIGO_INSTRUCAO_COBRANCA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                  VARCHAR2(100),
    CAMPO_MODIFICACAO          VARCHAR2(1),
    -- 1: the instruction may be given on a receivable title.
    VISIVEL_TITULO_RECEBER     NUMBER(1),
    -- 1: the instruction takes a complement, of TIPO_COMPLEMENTO 'D' date, 'C' text, 'N' number,
    -- 'V' none of its own.
    COMPLEMENTO                NUMBER(1),
    TIPO_COMPLEMENTO           VARCHAR2(1),
    -- 1: the instruction goes into the bank remittance.
    GERA_REMESSA               NUMBER(1),
    NECESSITA_APROVACAO        NUMBER(1),
    -- 1: the instruction updates the title itself.
    ATUALIZA_TITULO            NUMBER(1)
);
