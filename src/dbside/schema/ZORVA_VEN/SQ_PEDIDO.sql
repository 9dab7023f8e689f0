-- Ids of new sales orders (a company may name a sequence of its own in its parameters).
CREATE SEQUENCE ZORVA_VEN.SQ_PEDIDO START WITH 460100 INCREMENT BY 1;
