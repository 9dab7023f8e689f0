-- Daily rates of the currency indexes, read by ZORVA_FIN.VALOR_INDICE.
CREATE TABLE ZORVA_FIN.COTACAO_INDICE (
    CODIGO_INDICE  NUMBER(10) NOT NULL,
    DATA           DATE NOT NULL,
    VALOR          NUMBER(15,6)
);
