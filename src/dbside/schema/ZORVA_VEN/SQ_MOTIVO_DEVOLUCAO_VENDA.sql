-- Keys of new return reasons; the register's existing keys stay below.
CREATE SEQUENCE ZORVA_VEN.SQ_MOTIVO_DEVOLUCAO_VENDA START WITH 1000 INCREMENT BY 1;
