-- Movements of an exchange contract: the part of a receivable title's invoice receipt that the
-- contract closed, in the title's currency, with the rate it was converted at.
CREATE TABLE ZORVA_FIN.MOVIMENTO_CONTRATO_CAMBIO (
    ID_MOVIMENTO_CONTRATO_CAMBIO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CONTRATO_CAMBIO            NUMBER(10),
    ID_RECEBIMENTO_FATURA         NUMBER(10),
    DATA_MOVIMENTO                DATE,
    VALOR                         NUMBER(15,2),
    TAXA_CONVERSAO                NUMBER(15,6)
);
