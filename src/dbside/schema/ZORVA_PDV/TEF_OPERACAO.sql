-- TEF operations of a receipt: TEF_TIPO 'CRT' a card sale, 'CNC' its cancellation.
CREATE TABLE ZORVA_PDV.TEF_OPERACAO (
    ID_TEF_OPERACAO               NUMBER(15) NOT NULL PRIMARY KEY,
    ID_CUPOM_RECEBIMENTO          NUMBER(15) NOT NULL,
    TEF_TIPO                      VARCHAR2(3)
);
