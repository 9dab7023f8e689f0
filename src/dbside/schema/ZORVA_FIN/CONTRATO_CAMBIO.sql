-- Exchange contracts that fix the rate of a payable title in a foreign currency.
CREATE TABLE ZORVA_FIN.CONTRATO_CAMBIO (
    ID_CONTRATO_CAMBIO       NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10),
    VALOR_CAMBIO             NUMBER(15,6)
);
