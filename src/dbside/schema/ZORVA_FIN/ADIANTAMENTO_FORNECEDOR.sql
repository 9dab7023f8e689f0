-- Advances paid to suppliers; VALOR_PAGO is what was paid of its payable title.
CREATE TABLE ZORVA_FIN.ADIANTAMENTO_FORNECEDOR (
    ID_ADIANTAMENTO_FORNECEDOR  NUMBER(10) NOT NULL PRIMARY KEY,
    VALOR                       NUMBER(15,2),
    VALOR_PAGO                  NUMBER(15,2),
    DATA_CRIACAO                DATE,
    VALOR_ADIANTAMENTO          NUMBER(15,2)
);
