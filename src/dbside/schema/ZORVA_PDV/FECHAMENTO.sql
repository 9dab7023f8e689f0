-- Cash closings of the points of sale.
CREATE TABLE ZORVA_PDV.FECHAMENTO (
    ID_FECHAMENTO                 NUMBER(15) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PDV                NUMBER(10),
    DATA_FECHAMENTO               DATE
);
