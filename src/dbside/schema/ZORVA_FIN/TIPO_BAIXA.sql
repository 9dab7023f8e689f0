-- Settlement types: TIPO 'D' money, 'F' invoice, 'C' cancellation ...
CREATE TABLE ZORVA_FIN.TIPO_BAIXA (
    CODIGO_TIPO_BAIXA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO          VARCHAR2(100),
    TIPO               VARCHAR2(1),
    -- 2: a conversion of this type moves the agent's commission to the new titles.
    GERAR_ESTORNO_COMISSAO  NUMBER(1),
    -- 1: the type settles receivable titles. Its default bank account and history for a settlement
    -- by bank, and whether the settlement may change them.
    RECEBER                    NUMBER(1),
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(10),
    PERMITE_ALTERAR_CONTA      NUMBER(1),
    CODIGO_HISTORICO_BANCARIO  NUMBER(10),
    PERMITE_ALTERAR_HISTORICO  NUMBER(1),
    -- 1: a settlement type of the payables (the receipts list its payments).
    PAGAR                      NUMBER(1)
);
